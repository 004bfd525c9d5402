/* fmod.c - the remainder of x / y with the sign of x, x - n*y for n = x/y truncated; exact,
   by shift and subtract on the mantissas. */

#include <math.h>

#include "float_bits.h"

double fmod(double x, double y) {
  const unsigned ux = _float_bits(x);
  const unsigned uy = _float_bits(y);
  const unsigned sign = ux & _SIGN_BIT;
  const unsigned ax = ux & ~_SIGN_BIT;
  const unsigned ay = uy & ~_SIGN_BIT;
  unsigned mx;
  unsigned my;
  int ex;
  int ey;
  if (ax > _EXPONENT_MASK) return _bits_float(ux | _QUIET_BIT); /* x a NaN */
  if (ay > _EXPONENT_MASK) return _bits_float(uy | _QUIET_BIT); /* y a NaN */
  if (ax == _EXPONENT_MASK || ay == 0) return _bits_float(_DEFAULT_NAN);
  if (ax < ay || ay == _EXPONENT_MASK) return x;
  _float_split(ax, &mx, &ex);
  _float_split(ay, &my, &ey);
  while (ex > ey) {
    if (mx >= my) mx -= my;
    mx <<= 1;
    ex--;
  }
  if (mx >= my) mx -= my;
  if (mx == 0) return _bits_float(sign);
  while (mx < 0x800000) {
    mx <<= 1;
    ex--;
  }
  return _bits_float(_float_pack(sign, mx, ex, 0));
}
