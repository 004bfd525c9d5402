/* floor.c - the largest integer not above x. */

#include <math.h>

#include "float_bits.h"

double floor(double x) {
  unsigned u = _float_bits(x);
  const int field = (int)((u >> 23) & 255);
  unsigned mask;
  if (field >= 150) return x; /* an integer already, an infinity or a NaN */
  if (field < 127) {          /* |x| < 1 */
    if ((u & ~_SIGN_BIT) == 0) return x;
    return _bits_float((u & _SIGN_BIT) ? 0xBF800000u : 0);
  }
  mask = (1u << (150 - field)) - 1;
  if ((u & mask) == 0) return x;
  if (u & _SIGN_BIT) u += mask + 1;
  return _bits_float(u & ~mask);
}
