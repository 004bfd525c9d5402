/* isalpha.c - whether c is a letter. */

#include <ctype.h>

int isalpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
