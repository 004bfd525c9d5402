/* isprint.c - whether c is printable, the space included. */

#include <ctype.h>

int isprint(int c) { return c >= 32 && c < 127; }
