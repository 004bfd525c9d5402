/* integers.c - integer promotions, signed and unsigned compares, char and short extension and
   truncation, unsigned wrap. */
#include <stdio.h>
#include <limits.h>

/* Integer expressions go one by one through show, which prints the expression's text with its
   value and counts the call in checks. The count becomes the exit status, so a skipped call
   changes the status as well as the output. uc, sc, ss and us narrow an int through their return
   type, which tests truncation at a function boundary besides the casts and assignments in main. */
static int checks;

/* Prints one result so that a difference shows its line. */
static void show(const char *what, long value) {
  checks++;
  printf("%s = %ld\n", what, value);
}

static unsigned char uc(int v) { return (unsigned char)v; }
static signed char sc(int v) { return (signed char)v; }
static short ss(int v) { return (short)v; }
static unsigned short us(int v) { return (unsigned short)v; }

int main(void) {
  char c = (char)200;
  unsigned char u8 = 200;
  short s = (short)40000;
  unsigned short u16 = 40000;
  unsigned int u = 0;
  int i = -1;
  long l = -5;
  /* volatile makes the program read zero at run time, so !zero and the conditional cannot be
     folded into constants. */
  volatile int zero = 0;

  show("char 200", c);
  show("unsigned char 200", u8);
  show("short 40000", s);
  show("unsigned short 40000", u16);
  /* Both operands are promoted to int first, so the sum is not cut to a byte: with a signed 8-bit
     char, -56 + 200 gives 144. */
  show("c + u8", c + u8);
  show("sizeof(c + c)", (long)sizeof(c + c));
  show("sizeof(u8 + u8)", (long)sizeof(u8 + u8));
  show("u8 << 24 >> 24", (long)((u8 << 24) >> 24));
  show("c << 24 >> 24", (long)((c << 24) >> 24));
  /* The int is converted to unsigned, so -1 becomes UINT_MAX and the result is 0. The casts to
     long further down keep the sign and give 1. */
  show("i < 1u", i < 1u);
  show("i < u", i < u);
  show("(long)i < (long)u", (long)i < (long)u);
  /* Here the narrow unsigned type is promoted to int and keeps its value, so 200 > -1 is true,
     unlike the compares with unsigned int. */
  show("u8 > -1", u8 > -1);
  show("u16 > -1", u16 > -1);
  show("i == UINT_MAX", i == UINT_MAX);
  show("u - 1 (as long)", (long)(u - 1));
  show("u - 1 > 0", u - 1 > 0);
  show("UINT_MAX + 1", (long)(UINT_MAX + 1u));
  show("INT_MAX as unsigned + 1 > INT_MAX", (unsigned)INT_MAX + 1 > (unsigned)INT_MAX);
  show("(unsigned)INT_MIN", (long)(unsigned)INT_MIN);
  show("uc(300)", uc(300));
  show("uc(-1)", uc(-1));
  show("sc(200)", sc(200));
  show("sc(-129)", sc(-129));
  show("ss(70000)", ss(70000));
  show("ss(-40000)", ss(-40000));
  show("us(-1)", us(-1));
  show("us(70000)", us(70000));
  u8 = 255;
  u8++;
  show("255 + 1 in unsigned char", u8);
  c = 127;
  c++;
  show("127 + 1 in char", c);
  s = 32767;
  s++;
  show("32767 + 1 in short", s);
  u16 = 0;
  u16--;
  show("0 - 1 in unsigned short", u16);
  u = 0;
  u--;
  show("0 - 1 in unsigned int (>> 28)", (long)(u >> 28));
  u = 4000000000u;
  show("4000000000u / 3", (long)(u / 3));
  show("4000000000u % 7", (long)(u % 7));
  /* The product 12000000000 is reduced modulo 2^32 to 3410065408 before the cast to long. */
  show("4000000000u * 3 (wraps)", (long)(u * 3u));
  show("4000000000u + 500000000u", (long)(u + 500000000u));
  show("l * -3", l * -3);
  show("-l", -l);
  show("~0", ~0);
  show("~0u >> 1", (long)(~0u >> 1));
  show("!zero", !zero);
  show("zero ? 1 : 2", zero ? 1 : 2);
  show("(char)0x1234", (char)0x1234);
  show("(short)0x12348765", (short)0x12348765);
  show("(unsigned short)0x12348765", (unsigned short)0x12348765);
  show("0x7fffffff + 0u + 1u > 0", 0x7fffffff + 0u + 1u > 0);
  show("'a' + 1", 'a' + 1);
  /* The argument is read before show increments the counter, so the printed number is one less
     than the returned one. */
  show("checks", checks);
  return checks;
}
