/* snprintf.c - formatted output into a string of n bytes; returns the length it wanted. */

#include <stdarg.h>
#include <stdio.h>

int snprintf(char *s, size_t n, const char *format, ...) {
  va_list ap;
  int length;
  va_start(ap, format);
  length = vsnprintf(s, n, format, ap);
  va_end(ap);
  return length;
}
