/* ispunct.c - whether c is printable and neither a space, a letter nor a digit. */

#include <ctype.h>

int ispunct(int c) { return c > 32 && c < 127 && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')); }
