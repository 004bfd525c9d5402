/* arithmetic.c - division, modulo and shifts of negative numbers, and multiplication. */
#include <stdio.h>
#include <limits.h>

/* The operands come through a function, so the compiler folds nothing. */
static int value(int v) { return v; }
static unsigned uvalue(unsigned v) { return v; }

int main(void) {
  /* Operands pair up by index; n comes from left alone, so right needs as many entries. The first
     four pairs run 7 and 2 through every sign combination: with truncation toward zero, -7 by 2
     gives quotient -3 and remainder -1. */
  static const int left[] = {7, -7, 7, -7, 0, 1, -1, 100, -100, INT_MAX, INT_MIN + 1, 13};
  static const int right[] = {2, 2, -2, -2, 5, 3, 3, 7, 7, 10, 10, -1};
  int n = sizeof left / sizeof left[0];
  int i;
  int shift;
  unsigned u;

  for (i = 0; i < n; i++) {
    int a = value(left[i]);
    int b = value(right[i]);
    printf("%d / %d = %d, %d %% %d = %d, %d * %d = %d\n", a, b, a / b, a, b, a % b, a, b,
           a * b);
  }
  /* Counts run from 0 to 30, below the 32-bit width. An arithmetic right shift rounds down: -1000
     >> 5 is -32, while -1000 / 32 is -31. */
  for (shift = 0; shift < 32; shift += 5) {
    printf("-1000 >> %d = %d, -1000 << %d = %d, 0x80000000u >> %d = %u, 1 << %d = %d\n", shift,
           value(-1000) >> shift, shift, value(-1000) << shift, shift, uvalue(0x80000000u) >> shift,
           shift, value(1) << shift);
  }
  printf("-1 >> 31 = %d\n", value(-1) >> 31);
  printf("INT_MIN >> 1 = %d\n", value(INT_MIN) >> 1);
  printf("INT_MIN / 2 = %d, INT_MIN %% 3 = %d\n", value(INT_MIN) / 2, value(INT_MIN) % 3);
  u = uvalue(0xFFFFFFFFu);
  /* Needs unsigned division: 0xFFFFFFFF / 16 is 268435455, where a signed -1 / 16 would be 0. */
  printf("0xFFFFFFFF / 16 = %u, %% 10 = %u, / 0x10000 = %u\n", u / 16, u % 10, u / 0x10000);
  printf("0xFFFFFFFF / 0xFFFFFFFF = %u, / 0x80000000 = %u\n", u / uvalue(0xFFFFFFFFu),
         u / uvalue(0x80000000u));
  printf("12345 * 6789 = %d, -12345 * 6789 = %d, 65536u * 65536u = %u\n",
         value(12345) * value(6789), value(-12345) * value(6789), uvalue(65536) * uvalue(65536));
  printf("0x12345678u * 0x9abcdef1u = %u\n", uvalue(0x12345678u) * uvalue(0x9abcdef1u));
  printf("-7 / 2 * 2 + -7 %% 2 = %d\n", value(-7) / 2 * 2 + value(-7) % 2);
  {
    long big = value(1000000);
    printf("1000000 / -7 = %ld, %% = %ld, * 2000 = %ld\n", big / -7, big % -7, big * 2000);
  }
  {
    unsigned char uc = (unsigned char)value(250);
    signed char sc = (signed char)value(-100);
    unsigned short us = (unsigned short)value(65000);
    short ss = (short)value(-30000);
    printf("uc / 7 = %d, sc / 7 = %d, sc %% 7 = %d, us / 7 = %d, ss / 7 = %d, ss %% 7 = %d\n",
           uc / 7, sc / 7, sc % 7, us / 7, ss / 7, ss % 7);
    /* The operands widen to int before shifting, so uc << 4 is 4000, not cut to eight bits, and sc
       >> 2 is -25. */
    printf("sc >> 2 = %d, ss >> 3 = %d, uc << 4 = %d, us >> 1 = %d\n", sc >> 2, ss >> 3, uc << 4,
           us >> 1);
  }
  /* The exit status carries one more remainder: -3 + 10 = 7. */
  return value(-7) % 4 + 10;
}
