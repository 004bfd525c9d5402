/* calloc.c - a block of the heap for count elements of size bytes, all zero. */

#include <stdlib.h>
#include <string.h>

void *calloc(size_t count, size_t size) {
  void *p;
  if (size != 0 && count > (size_t)-1 / size) return NULL;
  p = malloc(count * size);
  if (p != NULL) memset(p, 0, count * size);
  return p;
}
