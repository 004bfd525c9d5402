/* modf.c - x split into its integer part and its fraction, both with the sign of x. */

#include <math.h>

#include "float_bits.h"

double modf(double x, double *integral) {
  const unsigned u = _float_bits(x);
  const unsigned sign = u & _SIGN_BIT;
  const int field = (int)((u >> 23) & 255);
  unsigned mask;
  if (field == 255 && (u & 0x7FFFFF) != 0) { /* NaN */
    *integral = x;
    return x;
  }
  if (field >= 150) { /* an integer, or an infinity */
    *integral = x;
    return _bits_float(sign);
  }
  if (field < 127) {
    *integral = _bits_float(sign);
    return x;
  }
  mask = (1u << (150 - field)) - 1;
  *integral = _bits_float(u & ~mask);
  if ((u & mask) == 0) return _bits_float(sign);
  return x - *integral; /* exact */
}
