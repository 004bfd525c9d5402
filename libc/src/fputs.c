/* fputs.c - a string to a stream, without a newline. */

#include <stdio.h>

int fputs(const char *s, FILE *stream) {
  if (stream == stdin) return EOF;
  while (*s) putchar(*s++);
  return 0;
}
