/* ldexp.c - x times 2 to a power, rounded once when it falls below the normal range. */

#include <math.h>

#include "float_bits.h"

double ldexp(double x, int exponent) {
  const unsigned u = _float_bits(x);
  unsigned m;
  int e;
  if ((u & ~_SIGN_BIT) == 0 || (u & _EXPONENT_MASK) == _EXPONENT_MASK) return x;
  _float_split(u, &m, &e);
  if (exponent > 400) exponent = 400;
  if (exponent < -400) exponent = -400;
  return _bits_float(_float_pack(u & _SIGN_BIT, m, e + exponent, 0));
}
