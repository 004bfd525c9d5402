/* float_bits.h - a float taken apart into sign, mantissa and exponent, and put together again
   with rounding, for the functions that work on a float's bits with integer arithmetic. */
#ifndef _LIBC_FLOAT_BITS_H
#define _LIBC_FLOAT_BITS_H

#define _SIGN_BIT 0x80000000u
#define _EXPONENT_MASK 0x7F800000u
#define _QUIET_BIT 0x00400000u
#define _DEFAULT_NAN 0xFFC00000u /* what an invalid operation gives, as on x86 */

/* The bits of x, and the float of bits. */
unsigned _float_bits(float x);
float _bits_float(unsigned bits);

/* For a finite x other than 0: *mantissa in [2^23, 2^24) and *exponent such that
   |x| = mantissa * 2^exponent. */
void _float_split(unsigned bits, unsigned *mantissa, int *exponent);

/* The float of sign (0 or _SIGN_BIT) * mantissa * 2^exponent, mantissa in [2^23, 2^24), rounded
   to nearest even when it falls below the normal range, infinity above it; sticky says that
   bits below the mantissa were lost (and not a half of the last bit exactly). */
unsigned _float_pack(unsigned sign, unsigned mantissa, int exponent, int sticky);

#endif
