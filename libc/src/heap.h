/* heap.h - the blocks of the heap that malloc, free, calloc and realloc share.

   The heap is a row of blocks from __heap_start() to __heap_end(). Each block begins with a
   header long: its size in bytes, header included, a multiple of 4, with bit 0 set while the
   block is in use. A header of 0 ends the row. Neighbouring free blocks are joined when a
   search passes them. */
#ifndef _LIBC_HEAP_H
#define _LIBC_HEAP_H

#include <stddef.h>

#define _HEAP_USED 1UL
#define _HEAP_HEADER 4UL

/* The first block, making the row on first use; null when the heap is too small. */
unsigned long *_heap_first(void);

/* The header of the block after block. */
#define _heap_next(block) ((unsigned long *)((char *)(block) + (*(block) & ~_HEAP_USED)))

/* Joins the free blocks that follow the free block to it. */
void _heap_join(unsigned long *block);

/* Makes a block of at least bytes (header included, a multiple of 4) from block, which is
   free and large enough: the rest, when it can be a block, stays free after it. */
void _heap_take(unsigned long *block, unsigned long bytes);

/* The block size, header included, for a request of size bytes; 0 when it cannot be. */
unsigned long _heap_size_for(size_t size);

#endif
