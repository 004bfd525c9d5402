/* format_float.c - %f %e %g (and %F %E %G) of the printf family. A float is M * 2^E exactly,
   so its decimal digits are those of the integer M * 2^E, or of M * 5^-E with -E digits after
   the point; they are made exactly with integer arithmetic alone, then rounded to nearest with
   ties to even, as the host's library does. No float operator is used, so printf needs no float
   cog. */

#include "format.h"

#define FLAG_LEFT 1
#define FLAG_PLUS 2
#define FLAG_SPACE 4
#define FLAG_ZERO 8
#define FLAG_ALT 16

#define LIMBS 32   /* base 10000: enough for 2^128 and for 2^24 * 5^149 */
#define DIGITS 132 /* the decimal digits of either */
#define MAX_PRECISION 120
#define BODY 180

/* The exact decimal digits of a float: value = 0.d[0]d[1]... * 10^point, d[0] != 0 unless
   the value is 0 (then count is 1 and d[0] is 0). */
struct Decimal {
  char d[DIGITS + 1];
  int count;
  int point;
};

/* n := n * m + 0 over used limbs; returns the new number of used limbs. m * 9999 fits. */
static int multiply(unsigned *n, int used, unsigned m) {
  unsigned carry = 0;
  int i;
  for (i = 0; i < used; i++) {
    unsigned t = n[i] * m + carry;
    n[i] = t % 10000;
    carry = t / 10000;
  }
  while (carry != 0) {
    n[used++] = carry % 10000;
    carry /= 10000;
  }
  return used;
}

/* The digits of mantissa * 2^exponent. */
static void decimal_of(unsigned mantissa, int exponent, struct Decimal *out) {
  unsigned n[LIMBS];
  int used = 0;
  int k = 0;
  int i;
  int j;
  int first;
  while (mantissa != 0) {
    n[used++] = mantissa % 10000;
    mantissa /= 10000;
  }
  if (used == 0) {
    out->d[0] = 0;
    out->count = 1;
    out->point = 1;
    return;
  }
  for (; exponent >= 13; exponent -= 13) used = multiply(n, used, 8192);
  if (exponent > 0) used = multiply(n, used, 1u << exponent);
  if (exponent < 0) {
    k = -exponent;
    for (i = k; i >= 5; i -= 5) used = multiply(n, used, 3125);
    for (; i > 0; i--) used = multiply(n, used, 5);
  }
  /* The limbs, most significant first, four digits each; then leading zeros go. */
  j = 0;
  for (i = used - 1; i >= 0; i--) {
    unsigned limb = n[i];
    out->d[j + 3] = (char)(limb % 10);
    out->d[j + 2] = (char)(limb / 10 % 10);
    out->d[j + 1] = (char)(limb / 100 % 10);
    out->d[j] = (char)(limb / 1000);
    j += 4;
  }
  first = 0;
  while (out->d[first] == 0) first++;
  for (i = first; i < j; i++) out->d[i - first] = out->d[i];
  out->count = j - first;
  out->point = out->count - k;
}

/* Keeps the digits before position keep (counted from d[0]; may be <= 0 or past the end),
   rounded to nearest with ties to even. A carry out of d[0] makes the number one digit longer. */
static void round_at(struct Decimal *x, int keep) {
  int up;
  int i;
  if (keep >= x->count) return;
  if (keep < 0) {
    x->d[0] = 0;
    x->count = 1;
    x->point = keep + 1;
    return;
  }
  if (x->d[keep] != 5) {
    up = x->d[keep] > 5;
  } else {
    up = 0;
    for (i = keep + 1; i < x->count; i++) {
      if (x->d[i] != 0) up = 1;
    }
    if (!up) up = keep > 0 && (x->d[keep - 1] & 1);
  }
  x->count = keep;
  if (up) {
    for (i = keep - 1; i >= 0 && x->d[i] == 9; i--) x->d[i] = 0;
    if (i >= 0) {
      x->d[i]++;
    } else {
      for (i = keep; i > 0; i--) x->d[i] = x->d[i - 1];
      x->d[0] = 1;
      x->count = keep + 1;
      x->point++;
    }
  }
  if (x->count == 0) {
    x->d[0] = 0;
    x->count = 1;
  }
}

/* The digit of x at position i from d[0]: 0 outside the digits made. */
static int digit_at(const struct Decimal *x, int i) { return i >= 0 && i < x->count ? x->d[i] : 0; }

/* The body of %f: the digits before the point, the point, precision digits after it. */
static int fixed(struct Decimal *x, int precision, int alt, char *out) {
  int n = 0;
  int i;
  int zero = x->count == 1 && x->d[0] == 0;
  round_at(x, x->point + precision);
  zero = x->count == 1 && x->d[0] == 0;
  if (zero || x->point <= 0) {
    out[n++] = '0';
  } else {
    for (i = 0; i < x->point; i++) out[n++] = (char)('0' + digit_at(x, i));
  }
  if (precision > 0 || alt) out[n++] = '.';
  for (i = 0; i < precision; i++) out[n++] = (char)('0' + (zero ? 0 : digit_at(x, x->point + i)));
  return n;
}

/* The body of %e: one digit, the point, precision digits, and the exponent of at least two. */
static int scientific(struct Decimal *x, int precision, int alt, int upper, char *out) {
  int n = 0;
  int i;
  int exponent;
  int zero = x->count == 1 && x->d[0] == 0;
  if (!zero) round_at(x, precision + 1);
  exponent = zero ? 0 : x->point - 1;
  out[n++] = (char)('0' + x->d[0]);
  if (precision > 0 || alt) out[n++] = '.';
  for (i = 1; i <= precision; i++) out[n++] = (char)('0' + digit_at(x, i));
  out[n++] = upper ? 'E' : 'e';
  out[n++] = exponent < 0 ? '-' : '+';
  if (exponent < 0) exponent = -exponent;
  if (exponent >= 100) out[n++] = (char)('0' + exponent / 100);
  out[n++] = (char)('0' + exponent / 10 % 10);
  out[n++] = (char)('0' + exponent % 10);
  return n;
}

/* The body of %g: %e or %f by the exponent, trailing zeros dropped unless '#'. */
static int general(struct Decimal *x, int precision, int alt, int upper, char *out) {
  int n;
  int exponent;
  int zero = x->count == 1 && x->d[0] == 0;
  int end;
  int i;
  if (precision == 0) precision = 1;
  if (!zero) round_at(x, precision);
  exponent = zero ? 0 : x->point - 1;
  if (exponent < precision && exponent >= -4) {
    n = fixed(x, precision - 1 - exponent, alt, out);
    end = n;
  } else {
    n = scientific(x, precision - 1, alt, upper, out);
    end = n;
    while (out[end - 1] != 'e' && out[end - 1] != 'E') end--;
    end--;
  }
  if (!alt) {
    /* Only a part after the point loses its trailing zeros (and then the point). */
    int has_point = 0;
    int cut;
    for (i = 0; i < end; i++) {
      if (out[i] == '.') has_point = 1;
    }
    if (has_point) {
      cut = end;
      while (out[cut - 1] == '0') cut--;
      if (out[cut - 1] == '.') cut--;
      for (i = end; i < n; i++) out[cut + i - end] = out[i];
      n -= end - cut;
    }
  }
  return n;
}

int _format_float(_FormatSink sink, void *state, unsigned bits, int conversion, int flags,
                  int width, int precision) {
  char body[BODY];
  struct Decimal x;
  const int upper = conversion == 'F' || conversion == 'E' || conversion == 'G';
  const int lower = conversion | 32;
  const unsigned exponent_field = (bits >> 23) & 255;
  const unsigned fraction = bits & 0x7FFFFF;
  int negative = (bits >> 31) != 0;
  int n = 0;
  int sign;
  int total;
  int i;

  if (precision < 0) precision = 6;
  if (precision > MAX_PRECISION) precision = MAX_PRECISION;
  if (exponent_field == 255) {
    const char *word = fraction != 0 ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
    for (i = 0; i < 3; i++) body[n++] = word[i];
    flags &= ~FLAG_ZERO;
  } else {
    if (exponent_field == 0)
      decimal_of(fraction, -149, &x);
    else
      decimal_of(fraction | 0x800000, (int)exponent_field - 150, &x);
    if (lower == 'f')
      n = fixed(&x, precision, flags & FLAG_ALT, body);
    else if (lower == 'e')
      n = scientific(&x, precision, flags & FLAG_ALT, upper, body);
    else
      n = general(&x, precision, flags & FLAG_ALT, upper, body);
  }
  sign = negative ? '-' : (flags & FLAG_PLUS) ? '+' : (flags & FLAG_SPACE) ? ' ' : 0;
  total = n + (sign != 0);
  if (!(flags & (FLAG_LEFT | FLAG_ZERO))) {
    for (i = total; i < width; i++) sink(' ', state);
  }
  if (sign) sink(sign, state);
  if ((flags & (FLAG_LEFT | FLAG_ZERO)) == FLAG_ZERO) {
    for (i = total; i < width; i++) sink('0', state);
  }
  for (i = 0; i < n; i++) sink(body[i], state);
  if (flags & FLAG_LEFT) {
    for (i = total; i < width; i++) sink(' ', state);
  }
  return total > width ? total : width;
}

/* Marks this file as one for programs with float operators: any other program takes
   _format_float from format_nofloat.c, which holds none of this. */
char __floats_only;
