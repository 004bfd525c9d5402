/* math.h - the mathematical functions. On this machine float and double are both IEEE 754
   single precision (4 bytes), so each function serves both. */
#ifndef _MATH_H
#define _MATH_H

/* An infinity, for HUGE_VAL. */
union _FloatBits {
  unsigned bits;
  float value;
};
extern const union _FloatBits _huge_val;
#define HUGE_VAL (_huge_val.value)

double fabs(double x);
double floor(double x);
double ceil(double x);
double sqrt(double x);
double fmod(double x, double y);
double ldexp(double x, int exponent);
double frexp(double x, int *exponent);
double modf(double x, double *integral);

#endif
