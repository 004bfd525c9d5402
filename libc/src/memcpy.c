/* memcpy.c - copies n bytes between blocks that do not overlap. */

#include <string.h>

void *memcpy(void *dst, const void *src, size_t n) {
  unsigned char *d = (unsigned char *)dst;
  const unsigned char *s = (const unsigned char *)src;
  while (n-- > 0) *d++ = *s++;
  return dst;
}
