/* atol.c - a long from decimal text. */

#include <stdlib.h>

long atol(const char *s) { return strtol(s, NULL, 10); }
