/* scan.h - the reader that the scanf family shares: it takes characters from a source and
   stores the conversions of a format through the pointers among its arguments. */
#ifndef _LIBC_SCAN_H
#define _LIBC_SCAN_H

#include <stdarg.h>

/* A source of characters: get returns the next one or EOF, unget gives the last one back
   (never EOF); state is the source's own. */
struct _ScanSource {
  int (*get)(void *state);
  void (*unget)(int c, void *state);
  void *state;
};

/* Reads by fmt (conversions %d %i %u %x %o %c %s %n %%, a width, * to skip, h hh l) from
   source; returns the number of values stored, or EOF when the input ended first. */
int _scan(struct _ScanSource *source, const char *fmt, va_list ap);

#endif
