/* frexp.c - x as a fraction in [0.5, 1) times 2 to a power. */

#include <math.h>

#include "float_bits.h"

double frexp(double x, int *exponent) {
  const unsigned u = _float_bits(x);
  unsigned m;
  int e;
  if ((u & ~_SIGN_BIT) == 0 || (u & _EXPONENT_MASK) == _EXPONENT_MASK) {
    *exponent = 0;
    return x;
  }
  _float_split(u, &m, &e);
  *exponent = e + 24;
  return _bits_float(_float_pack(u & _SIGN_BIT, m, -24, 0));
}
