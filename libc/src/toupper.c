/* toupper.c - c as a capital letter when it is a small one. */

#include <ctype.h>

int toupper(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
