/* heap.c - the row of blocks of the heap. See heap.h. */

#include "heap.h"
#include "machine.h"

/* Lays the heap out on first use as one free block and an end header of 0, then joins, splits and
   sizes blocks. This pointer stays null while the heap is too small. */
static unsigned long *first;

unsigned long *_heap_first(void) {
  if (first == 0) {
    unsigned long start = ((unsigned long)__heap_start() + 3UL) & ~3UL;
    unsigned long end = (unsigned long)__heap_end() & ~3UL;
    if (end < start + 2 * _HEAP_HEADER) return 0;
    first = (unsigned long *)start;
    *first = end - start - _HEAP_HEADER;
    *_heap_next(first) = 0;
  }
  return first;
}

void _heap_join(unsigned long *block) {
  unsigned long *next = _heap_next(block);
  /* The end header also has its used bit clear; without the test for 0 the loop would stay on it
     forever. */
  while (*next != 0 && (*next & _HEAP_USED) == 0) {
    *block += *next;
    next = _heap_next(block);
  }
}

void _heap_take(unsigned long *block, unsigned long bytes) {
  unsigned long size = *block & ~_HEAP_USED;
  /* A rest under 8 bytes stays in the block: 24 bytes taken for 20 remain 24. */
  if (size - bytes >= 2 * _HEAP_HEADER) {
    unsigned long *rest = (unsigned long *)((char *)block + bytes);
    *rest = size - bytes;
    size = bytes;
  }
  *block = size | _HEAP_USED;
}

unsigned long _heap_size_for(size_t size) {
  unsigned long bytes = ((unsigned long)size + _HEAP_HEADER + 3UL) & ~3UL;
  if (bytes < (unsigned long)size) return 0;
  return bytes < 2 * _HEAP_HEADER ? 2 * _HEAP_HEADER : bytes;
}
