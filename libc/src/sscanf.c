/* sscanf.c - formatted input from a string. */

#include <stdarg.h>
#include <stdio.h>
#include "scan.h"

/* A string as a source of the reader: state points at the next character. */
static int string_get(void *state) {
  const char **at = (const char **)state;
  if (**at == 0) return EOF;
  return (unsigned char)*(*at)++;
}

static void string_unget(int c, void *state) {
  (void)c;
  --*(const char **)state;
}

int vsscanf(const char *s, const char *format, va_list ap) {
  struct _ScanSource source;
  source.get = string_get;
  source.unget = string_unget;
  source.state = &s;
  return _scan(&source, format, ap);
}

int sscanf(const char *s, const char *format, ...) {
  va_list ap;
  int n;
  va_start(ap, format);
  n = vsscanf(s, format, ap);
  va_end(ap);
  return n;
}
