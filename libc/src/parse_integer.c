/* parse_integer.c - reads the digits of a number for strtol and strtoul. */

#include <limits.h>
#include "parse_integer.h"

/* The value of the digit c, or 36 when c is no digit. */
static int digit_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  /* Not below a permitted base, so this ends the digit loop. */
  return 36;
}

unsigned long _parse_integer(const char *s, const char **end, int base, int *negative,
                             int *overflow) {
  const char *p = s;
  const char *digits;
  unsigned long value = 0;
  unsigned long limit;
  int limit_digit;

  *negative = 0;
  *overflow = 0;
  *end = s;
  if (base < 0 || base == 1 || base > 36) return 0;
  while (*p == ' ' || (*p >= 9 && *p <= 13)) p++;
  if (*p == '-' || *p == '+') *negative = *p++ == '-';
  /* 0x is a prefix only before a hexadecimal digit; otherwise 0xg reads as 0 and ends at the x. */
  if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
      digit_value(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = *p == '0' ? 8 : 10;
  }
  /* The next digit fits while value is below limit, or equal to it with a digit up to limit_digit:
     429496729 and 5 for base 10 in 32 bits. */
  limit = ULONG_MAX / (unsigned long)base;
  limit_digit = (int)(ULONG_MAX % (unsigned long)base);
  digits = p;
  for (;; p++) {
    int d = digit_value(*p);
    if (d >= base) break;
    if (value > limit || (value == limit && d > limit_digit))
      *overflow = 1;
    else
      value = value * (unsigned long)base + (unsigned long)d;
  }
  /* With no digit read, *end stays at s, before the spaces and sign. */
  if (p != digits) *end = p;
  return value;
}
