/* getchar.c - one byte of standard input. */

#include <stdio.h>
#include "input.h"

int getchar(void) { return _input_byte(); }
