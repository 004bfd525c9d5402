/* div.c - quotient and remainder of ints and longs, the quotient rounded toward zero. */

#include <stdlib.h>

div_t div(int num, int den) {
  div_t r;
  r.quot = num / den;
  r.rem = num % den;
  return r;
}

ldiv_t ldiv(long num, long den) {
  ldiv_t r;
  r.quot = num / den;
  r.rem = num % den;
  return r;
}
