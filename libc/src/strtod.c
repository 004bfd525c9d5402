/* strtod.c - a float from decimal text: spaces, a sign, digits with a point, an exponent;
   also "inf", "infinity" and "nan" in any case. The first 9 significant digits count (later
   ones are dropped). A first value made with float operations is then corrected against the
   exact number with integer arithmetic: it moves to a neighbour while the number lies beyond
   the half-way point towards it, so the result is the nearest float to those digits. */

#include <ctype.h>
#include <stdlib.h>

#include "float_bits.h"

/* 10^k for k = 0 to 10: each is exact in a float. */
static const float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

#define LIMBS 40 /* base 10000: a 9-digit number times 10^46 times 2^150 */

/* A big number in base 10000, least significant limb first. */
struct Big {
  unsigned limb[LIMBS];
  int used;
};

/* n := n * m, m * 9999 fitting 32 bits. */
static void big_multiply(struct Big *n, unsigned m) {
  unsigned carry = 0;
  int i;
  for (i = 0; i < n->used; i++) {
    unsigned t = n->limb[i] * m + carry;
    n->limb[i] = t % 10000;
    carry = t / 10000;
  }
  while (carry != 0 && n->used < LIMBS) {
    n->limb[n->used++] = carry % 10000;
    carry /= 10000;
  }
}

/* n := v * 10^ten * 2^two. */
static void big_make(struct Big *n, unsigned v, int ten, int two) {
  n->used = 0;
  while (v != 0) {
    n->limb[n->used++] = v % 10000;
    v /= 10000;
  }
  for (; ten >= 4; ten -= 4) big_multiply(n, 10000);
  for (; ten > 0; ten--) big_multiply(n, 10);
  for (; two >= 13; two -= 13) big_multiply(n, 8192);
  if (two > 0) big_multiply(n, 1u << two);
}

/* -1, 0 or 1 as a is below, equal to or above b. */
static int big_compare(const struct Big *a, const struct Big *b) {
  int i;
  int ua = a->used;
  int ub = b->used;
  while (ua > 0 && a->limb[ua - 1] == 0) ua--;
  while (ub > 0 && b->limb[ub - 1] == 0) ub--;
  if (ua != ub) return ua < ub ? -1 : 1;
  for (i = ua - 1; i >= 0; i--) {
    if (a->limb[i] != b->limb[i]) return a->limb[i] < b->limb[i] ? -1 : 1;
  }
  return 0;
}

/* Compares digits * 10^scale with (2m + side) * 2^(e-1), side 1 or -1. */
static int compare_half(unsigned digits, int scale, unsigned m, int e, int side) {
  struct Big a;
  struct Big b;
  const int ten = scale > 0 ? scale : 0;
  const int two = e - 1;
  big_make(&a, digits, ten, two < 0 ? -two : 0);
  big_make(&b, 2 * m + side, ten - scale, two > 0 ? two : 0);
  return big_compare(&a, &b);
}

/* The nearest float to digits * 10^scale (both positive), starting from the float guess. */
static unsigned correct(unsigned guess, unsigned digits, int scale) {
  int step;
  if (guess >= _EXPONENT_MASK) guess = 0x7F7FFFFF; /* an overflow: from the largest float on */
  for (step = 0; step < 4; step++) {
    const unsigned field = (guess >> 23) & 255;
    const unsigned m = field == 0 ? guess & 0x7FFFFF : (guess & 0x7FFFFF) | 0x800000;
    const int e = field == 0 ? -149 : (int)field - 150;
    int c;
    if (field == 255) break;
    c = compare_half(digits, scale, m, e, 1);
    if (c > 0 || (c == 0 && (m & 1))) {
      guess++;
      continue;
    }
    if (guess == 0) break;
    /* Below a power of two the neighbour is half as far. */
    if (m == 0x800000 && field > 1)
      c = compare_half(digits, scale, 2 * m, e - 1, -1);
    else
      c = compare_half(digits, scale, m, e, -1);
    if (c < 0 || (c == 0 && (m & 1))) {
      guess--;
      continue;
    }
    break;
  }
  return guess;
}

/* True when s begins with word (lower case), in any case. */
static int begins(const char *s, const char *word) {
  while (*word) {
    if (tolower((unsigned char)*s) != *word) return 0;
    s++;
    word++;
  }
  return 1;
}

double strtod(const char *s, char **end) {
  const char *p = s;
  unsigned sign = 0;
  unsigned digits = 0;
  int count = 0; /* significant digits taken */
  int scale = 0; /* the power of ten the digits are multiplied by */
  int any = 0;   /* a digit was seen */
  float value;
  while (isspace((unsigned char)*p)) p++;
  if (*p == '-' || *p == '+') {
    if (*p == '-') sign = _SIGN_BIT;
    p++;
  }
  if (begins(p, "inf")) {
    p += begins(p, "infinity") ? 8 : 3;
    if (end) *end = (char *)p;
    return _bits_float(sign | _EXPONENT_MASK);
  }
  if (begins(p, "nan")) {
    p += 3;
    if (end) *end = (char *)p;
    return _bits_float(sign | 0x7FC00000u);
  }
  for (; isdigit((unsigned char)*p); p++) {
    any = 1;
    if (count < 9) {
      digits = digits * 10 + (*p - '0');
      if (digits != 0) count++;
    } else {
      scale++;
    }
  }
  if (*p == '.') {
    for (p++; isdigit((unsigned char)*p); p++) {
      any = 1;
      if (count < 9) {
        digits = digits * 10 + (*p - '0');
        if (digits != 0) count++;
        scale--;
      }
    }
  }
  if (!any) {
    if (end) *end = (char *)s;
    return 0;
  }
  if (*p == 'e' || *p == 'E') {
    const char *q = p + 1;
    int negative = 0;
    int exponent = 0;
    if (*q == '-' || *q == '+') negative = *q++ == '-';
    if (isdigit((unsigned char)*q)) {
      for (; isdigit((unsigned char)*q); q++) {
        if (exponent < 1000) exponent = exponent * 10 + (*q - '0');
      }
      scale += negative ? -exponent : exponent;
      p = q;
    }
  }
  if (end) *end = (char *)p;
  value = (float)(int)digits;
  if (digits != 0) {
    int left = scale;
    while (left > 10) {
      value *= powers[10];
      left -= 10;
    }
    while (left < -10) {
      value /= powers[10];
      left += 10;
    }
    if (left > 0) value *= powers[left];
    if (left < 0) value /= powers[-left];
  }
  if (digits != 0 && scale >= -60 && scale <= 50) {
    return _bits_float(correct(_float_bits(value), digits, scale) | sign);
  }
  return _bits_float(_float_bits(value) | sign);
}
