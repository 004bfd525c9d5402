/* fputc.c - one byte to a stream: stdout and stderr both go to the serial port. */

#include <stdio.h>

int fputc(int c, FILE *stream) {
  if (stream == stdin) return EOF;
  return putchar(c);
}

int putc(int c, FILE *stream) { return fputc(c, stream); }
