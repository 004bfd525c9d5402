/* isalnum.c - whether c is a letter or a digit. */

#include <ctype.h>

int isalnum(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
