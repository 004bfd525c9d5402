/* fabs.c - the absolute value: the sign bit cleared, NaNs too. */

#include <math.h>

#include "float_bits.h"

double fabs(double x) { return _bits_float(_float_bits(x) & ~_SIGN_BIT); }
