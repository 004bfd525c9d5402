/* ungetc.c - pushes one byte back onto standard input. */

#include <stdio.h>
#include "input.h"

int ungetc(int c, FILE *stream) {
  if (stream != stdin || c == EOF || _input.pushed != EOF) return EOF;
  _input.pushed = (unsigned char)c;
  return (unsigned char)c;
}
