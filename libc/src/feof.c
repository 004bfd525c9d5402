/* feof.c - the state of a stream: the end of standard input; no stream ever has an error. */

#include <stdio.h>
#include "input.h"

int feof(FILE *stream) { return stream == stdin && _input.at_end && _input.pushed == EOF; }

int ferror(FILE *stream) {
  (void)stream;
  return 0;
}

void clearerr(FILE *stream) {
  if (stream == stdin) _input.at_end = 0;
}

int fflush(FILE *stream) {
  (void)stream;
  return 0;
}
