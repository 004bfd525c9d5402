/* iscntrl.c - whether c is a control character. */

#include <ctype.h>

int iscntrl(int c) { return (c >= 0 && c < 32) || c == 127; }
