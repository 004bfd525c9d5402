/* fgetc.c - one byte of a stream: standard input is the only one that can be read. */

#include <stdio.h>
#include "input.h"

int fgetc(FILE *stream) { return stream == stdin ? _input_byte() : EOF; }

int getc(FILE *stream) { return fgetc(stream); }
