/* memset.c - fills n bytes with a value. */

#include <string.h>

void *memset(void *s, int c, size_t n) {
  unsigned char *p = (unsigned char *)s;
  while (n-- > 0) *p++ = (unsigned char)c;
  return s;
}
