/* atoi.c - an int from decimal text. */

#include <stdlib.h>

int atoi(const char *s) { return (int)strtol(s, NULL, 10); }
