/* huge_val.c - the infinity of HUGE_VAL. */

#include <math.h>

const union _FloatBits _huge_val = {0x7F800000u};
