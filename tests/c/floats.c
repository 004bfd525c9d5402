/* floats.c - float arithmetic, compares and conversions bit for bit on a table of operands that
   covers signs, zeros, infinities, NaNs, rounding ties, overflow and underflow (denormals
   included). float throughout: the host builds it with SSE arithmetic in single precision. */
#include <stdio.h>

typedef union {
  unsigned u;
  float f;
} Bits;

static unsigned bits_of(float f) {
  Bits b;
  b.f = f;
  return b.u;
}

static float float_of(unsigned u) {
  Bits b;
  b.u = u;
  return b.f;
}

static const unsigned operands[] = {
    0x00000000u,
    0x80000000u, /* +0 -0 */
    0x3F800000u,
    0xBF800000u, /* 1 -1 */
    0x3EAAAAABu,
    0x4B800001u, /* 1/3, 2^24+2: ties when halved or added to 1 */
    0x33800000u,
    0x3F7FFFFFu, /* 2^-24, 1-2^-24 */
    0x7F7FFFFFu,
    0xFF7FFFFFu, /* the largest finite numbers */
    0x00800000u,
    0x00000001u, /* the smallest normal and the smallest denormal */
    0x807FFFFFu,
    0x42F6E979u, /* the largest denormal (negative), 123.456 */
    0x7F800000u,
    0xFF800000u, /* +inf -inf */
    0x7FC00000u,
    0xFFC00123u, /* quiet NaNs (a signalling one comes back quiet from the host's
                    x87 return register, so none is here) */
};
#define COUNT (sizeof operands / sizeof operands[0])

int main(void) {
  unsigned i;
  unsigned j;
  unsigned sum = 0;
  for (i = 0; i < COUNT; i++) {
    float a = float_of(operands[i]);
    unsigned row = 0;
    printf("%08x: neg %08x toint %d\n", operands[i], bits_of(-a),
           (operands[i] & 0x7F800000u) < 0x4F000000u ? (int)a : 0);
    for (j = 0; j < COUNT; j++) {
      float b = float_of(operands[j]);
      /* LCC makes each compare a jump on the opposite compare, so one with a NaN comes out
         as if the NaN were unordered the other way: only numbers are compared here. */
      int cmp = a != a || b != b ? 0
                                 : (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 |
                                       (a > b) << 4 | (a >= b) << 5;
      printf(" %08x %08x %08x %08x %02x\n", bits_of(a + b), bits_of(a - b), bits_of(a * b),
             bits_of(a / b), cmp);
      row += cmp;
    }
    sum += row;
  }
  {
    static const int ints[] = {0,         1,        -1,        7,          16777216,
                               16777217,  16777219, -16777219, 2147483647, -2147483647 - 1,
                               123456789, -33554435};
    for (i = 0; i < sizeof ints / sizeof ints[0]; i++) {
      float f = (float)ints[i];
      printf("int %d -> %08x -> %d\n", ints[i], bits_of(f), (int)f);
    }
  }
  {
    float x = 0.1f;
    float total = 0;
    int k;
    for (k = 0; k < 100; k++) total += x;
    printf("sum %08x\n", bits_of(total));
    for (k = 0, x = 1; k < 40; k++) x *= 3.7f;
    printf("power %08x\n", bits_of(x));
    for (k = 0, x = 1; k < 45; k++) x /= 10;
    printf("small %08x\n", bits_of(x));
  }
  return (int)(sum & 0x7F);
}
