/* islower.c - whether c is a small letter. */

#include <ctype.h>

int islower(int c) { return c >= 'a' && c <= 'z'; }
