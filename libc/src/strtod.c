/* strtod.c - a float from decimal text: spaces, a sign, digits with a point, an exponent;
   also "inf", "infinity" and "nan" in any case. The first 9 significant digits count (the
   rest only as whether they are 0). The result is rounded once, so exactly as the host's, when
   those digits are below 2^24 and the power of ten is at most 10 either way; else a few
   roundings may leave it one unit in the last place off. */

#include <ctype.h>
#include <stdlib.h>
#include "float_bits.h"

/* 10^k for k = 0 to 10: each is exact in a float. */
static const float powers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                               1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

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
  int count = 0;    /* significant digits taken */
  int scale = 0;    /* the power of ten the digits are multiplied by */
  int any = 0;      /* a digit was seen */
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
    /* Very small results go through 10^-10 steps from a value kept in the normal range. */
    while (scale > 10) {
      value *= powers[10];
      scale -= 10;
    }
    while (scale < -10) {
      value /= powers[10];
      scale += 10;
    }
    if (scale > 0) value *= powers[scale];
    if (scale < 0) value /= powers[-scale];
  }
  return _bits_float(_float_bits(value) | sign);
}
