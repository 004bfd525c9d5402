/* sqrt.c - the square root, correctly rounded: the digit-by-digit method on the mantissa with
   one bit more than the result keeps, and the remainder as the sticky bit. */

#include <math.h>

#include "float_bits.h"

double sqrt(double x) {
  const unsigned u = _float_bits(x);
  unsigned m;
  int e;
  int s;
  unsigned hi;
  unsigned lo;
  unsigned root = 0;
  unsigned rest = 0;
  int bit;
  if ((u & ~_SIGN_BIT) == 0) return x;                                       /* +0, -0 */
  if ((u & ~_SIGN_BIT) > _EXPONENT_MASK) return _bits_float(u | _QUIET_BIT); /* NaN */
  if (u & _SIGN_BIT) return _bits_float(_DEFAULT_NAN);
  if (u == _EXPONENT_MASK) return x; /* +infinity */
  _float_split(u, &m, &e);
  /* The radicand m * 2^s, s of the parity of e, has 49 or 50 bits: its root has 25. */
  s = (e & 1) ? 25 : 26;
  hi = m >> (32 - s);
  lo = m << s;
  for (bit = 48; bit >= 0; bit -= 2) {
    const unsigned pair = bit >= 32 ? (hi >> (bit - 32)) & 3 : (lo >> bit) & 3;
    const unsigned trial = (root << 2) | 1;
    rest = (rest << 2) | pair;
    root <<= 1;
    if (rest >= trial) {
      rest -= trial;
      root |= 1;
    }
  }
  /* root has 25 bits: the result's 24 and one for rounding; rest != 0 is the sticky bit. */
  bit = root & 1;
  root >>= 1;
  if (bit && (rest != 0 || (root & 1))) root++;
  return _bits_float(_float_pack(0, root, (e - s) / 2 + 1, 0)); /* a carry to 2^24 is fine */
}
