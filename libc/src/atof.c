/* atof.c - a float from decimal text, as strtod reads it. */

#include <stdlib.h>

double atof(const char *s) { return strtod(s, 0); }
