/* realloc.c - a block of the heap in a new size, with the old contents: in place when the
   block and the free blocks after it are large enough, else moved. */

#include <stdlib.h>
#include <string.h>
#include "heap.h"

void *realloc(void *p, size_t size) {
  unsigned long *block;
  unsigned long bytes;
  unsigned long have;
  void *moved;

  if (p == NULL) return malloc(size);
  if (size == 0) {
    free(p);
    return NULL;
  }
  bytes = _heap_size_for(size);
  if (bytes == 0) return NULL;
  block = (unsigned long *)p - 1;
  *block &= ~_HEAP_USED;
  _heap_join(block);
  have = *block;
  if (have >= bytes) {
    _heap_take(block, bytes);
    return p;
  }
  *block = have | _HEAP_USED;
  moved = malloc(size);
  if (moved == NULL) return NULL;
  memcpy(moved, p, have - _HEAP_HEADER);
  free(p);
  return moved;
}
