/* qsort.c - sorts an array in place with a heap sort: n log n comparisons at most and no
   memory beyond the array. Equal elements may change places. */

#include <stdlib.h>

/* Exchanges two elements of size bytes. */
static void swap(char *a, char *b, size_t size) {
  while (size-- > 0) {
    char t = *a;
    *a++ = *b;
    *b++ = t;
  }
}

/* Moves the element at root down the heap of count elements until both children are smaller. */
static void sift_down(char *base, size_t root, size_t count, size_t size,
                      int (*compare)(const void *, const void *)) {
  for (;;) {
    size_t child = 2 * root + 1;
    if (child >= count) return;
    if (child + 1 < count && compare(base + child * size, base + (child + 1) * size) < 0)
      child++;
    if (compare(base + root * size, base + child * size) >= 0) return;
    swap(base + root * size, base + child * size, size);
    root = child;
  }
}

void qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *)) {
  char *b = (char *)base;
  size_t i;
  if (count < 2 || size == 0) return;
  for (i = count / 2; i > 0; i--) sift_down(b, i - 1, count, size, compare);
  for (i = count - 1; i > 0; i--) {
    swap(b, b + i * size, size);
    sift_down(b, 0, i, size, compare);
  }
}
