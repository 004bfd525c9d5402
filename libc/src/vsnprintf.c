/* vsnprintf.c - formatted output from a list of arguments into a string of n bytes: at most
   n - 1 characters and a zero when n > 0; returns the length the whole output has. */

#include <stdarg.h>
#include <stdio.h>
#include "format.h"

int vsnprintf(char *s, size_t n, const char *format, va_list ap) {
  struct _StringSink sink;
  int length;
  sink.next = s;
  sink.left = n;
  length = _format(_string_sink, &sink, format, ap);
  if (n > 0) *sink.next = 0;
  return length;
}
