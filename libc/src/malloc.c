/* malloc.c - blocks of the heap: the first free block that is large enough, and free, which
   hands a block back. */

#include <stdlib.h>
#include "heap.h"

void *malloc(size_t size) {
  unsigned long bytes = _heap_size_for(size);
  unsigned long *block = _heap_first();
  if (bytes == 0 || block == 0) return NULL;
  for (; *block != 0; block = _heap_next(block)) {
    if (*block & _HEAP_USED) continue;
    _heap_join(block);
    if (*block >= bytes) {
      _heap_take(block, bytes);
      return block + 1;
    }
  }
  return NULL;
}

void free(void *p) {
  if (p != NULL) ((unsigned long *)p)[-1] &= ~_HEAP_USED;
}
