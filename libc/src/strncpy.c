/* strncpy.c - copies at most n bytes of a string and fills the rest of the n with zeros. */

#include <string.h>

char *strncpy(char *dst, const char *src, size_t n) {
  char *d = dst;
  while (n > 0 && *src) {
    *d++ = *src++;
    n--;
  }
  while (n > 0) {
    *d++ = 0;
    n--;
  }
  return dst;
}
