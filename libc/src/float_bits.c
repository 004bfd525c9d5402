/* float_bits.c - a float's bits taken apart and put together again. */

#include "float_bits.h"

union _Bits {
  unsigned u;
  float f;
};

unsigned _float_bits(float x) {
  union _Bits b;
  b.f = x;
  return b.u;
}

float _bits_float(unsigned bits) {
  union _Bits b;
  b.u = bits;
  return b.f;
}

void _float_split(unsigned bits, unsigned *mantissa, int *exponent) {
  const int field = (int)((bits >> 23) & 255);
  unsigned m = bits & 0x7FFFFF;
  int e;
  if (field == 0) {
    e = -149;
    while (m < 0x800000) {
      m <<= 1;
      e--;
    }
  } else {
    m |= 0x800000;
    e = field - 150;
  }
  *mantissa = m;
  *exponent = e;
}

unsigned _float_pack(unsigned sign, unsigned mantissa, int exponent, int sticky) {
  const int field = exponent + 150;
  int shift;
  unsigned kept;
  unsigned rest;
  unsigned half;
  if (field >= 255) return sign | _EXPONENT_MASK;
  if (field >= 1) return sign | (((unsigned)field - 1) << 23) + mantissa;
  /* Below the normal range: shift down with round to nearest even. A carry into bit 23 gives
     the smallest normal number, which the encoding then holds as it should. */
  shift = 1 - field;
  if (shift > 25) return sign;
  kept = mantissa >> shift;
  rest = mantissa & ((1u << shift) - 1);
  half = 1u << (shift - 1);
  if (rest > half || (rest == half && (sticky || (kept & 1)))) kept++;
  return sign | kept;
}
