/* memmove.c - copies n bytes between blocks that may overlap. */

#include <string.h>

void *memmove(void *dst, const void *src, size_t n) {
  unsigned char *d = (unsigned char *)dst;
  const unsigned char *s = (const unsigned char *)src;
  if (d < s) {
    while (n-- > 0) *d++ = *s++;
  } else if (d > s) {
    d += n;
    s += n;
    while (n-- > 0) *--d = *--s;
  }
  return dst;
}
