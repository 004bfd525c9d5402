/* vprintf.c - formatted output to the serial port from a list of arguments. */

#include <stdarg.h>
#include <stdio.h>
#include "format.h"

/* Sends one character to the serial port. */
static void console_sink(int c, void *state) {
  (void)state;
  putchar(c);
}

int vprintf(const char *format, va_list ap) {
  return _format(console_sink, 0, format, ap);
}
