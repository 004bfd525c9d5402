/* isgraph.c - whether c is printable and not a space. */

#include <ctype.h>

int isgraph(int c) { return c > 32 && c < 127; }
