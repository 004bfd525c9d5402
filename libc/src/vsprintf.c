/* vsprintf.c - formatted output from a list of arguments into a string assumed long enough. */

#include <stdarg.h>
#include <stdio.h>

int vsprintf(char *s, const char *format, va_list ap) {
  return vsnprintf(s, (size_t)-1, format, ap);
}
