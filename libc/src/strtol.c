/* strtol.c - a long from text; out of range gives LONG_MAX or LONG_MIN and sets errno. */

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include "parse_integer.h"

long strtol(const char *s, char **end, int base) {
  const char *stop;
  int negative;
  int overflow;
  unsigned long u = _parse_integer(s, &stop, base, &negative, &overflow);
  long value;

  if (end) *end = (char *)stop;
  if (!negative && (overflow || u > (unsigned long)LONG_MAX)) {
    errno = ERANGE;
    return LONG_MAX;
  }
  if (negative && (overflow || u > (unsigned long)LONG_MAX + 1)) {
    errno = ERANGE;
    return LONG_MIN;
  }
  value = (long)u;
  return negative ? -value : value;
}
