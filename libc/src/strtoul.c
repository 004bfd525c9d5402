/* strtoul.c - an unsigned long from text; a minus sign negates the value as unsigned, out of
   range gives ULONG_MAX and sets errno. */

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include "parse_integer.h"

unsigned long strtoul(const char *s, char **end, int base) {
  const char *stop;
  int negative;
  int overflow;
  unsigned long u = _parse_integer(s, &stop, base, &negative, &overflow);

  if (end) *end = (char *)stop;
  if (overflow) {
    errno = ERANGE;
    return ULONG_MAX;
  }
  return negative ? 0UL - u : u;
}
