/* isspace.c - whether c is white space: space, tab, newline, vertical tab, form feed, return. */

#include <ctype.h>

int isspace(int c) { return c == ' ' || (c >= 9 && c <= 13); }
