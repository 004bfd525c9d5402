/* parse_integer.h - the part of strtol and strtoul that reads the digits. */
#ifndef _LIBC_PARSE_INTEGER_H
#define _LIBC_PARSE_INTEGER_H

/* Reads an optionally signed number in base (0: from its prefix, or 2 to 36) after white
   space. Returns its magnitude, sets *negative, and *overflow when the magnitude does not fit
   in an unsigned long; *end is where the number ends, or s when there is none. */
unsigned long _parse_integer(const char *s, const char **end, int base, int *negative,
                             int *overflow);

#endif
