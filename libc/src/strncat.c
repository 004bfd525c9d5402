/* strncat.c - appends at most n bytes of a string to another, then a zero. */

#include <string.h>

char *strncat(char *dst, const char *src, size_t n) {
  char *d = dst;
  while (*d) d++;
  while (n > 0 && *src) {
    *d++ = *src++;
    n--;
  }
  *d = 0;
  return dst;
}
