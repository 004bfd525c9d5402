/* tolower.c - c as a small letter when it is a capital one. */

#include <ctype.h>

int tolower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
