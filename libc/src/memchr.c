/* memchr.c - the first place of a byte in the first n bytes of a block. */

#include <string.h>

void *memchr(const void *s, int c, size_t n) {
  const unsigned char *p = (const unsigned char *)s;
  unsigned char ch = (unsigned char)c;
  for (; n > 0; n--, p++) {
    if (*p == ch) return (void *)p;
  }
  return NULL;
}
