/* ceil.c - the smallest integer not below x. */

#include <math.h>

#include "float_bits.h"

/* floor's mirror: ceil(x) is -floor(-x), the signs turned on the bits, so NaNs and zeros keep
   theirs. */
double ceil(double x) {
  return _bits_float(_float_bits(floor(_bits_float(_float_bits(x) ^ _SIGN_BIT))) ^ _SIGN_BIT);
}
