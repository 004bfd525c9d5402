/* sort.c - qsort of 200 pseudo-random numbers and a checksum, with the library's strings. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Fills an array from a fixed seed, sorts it and folds the result into one checksum, so every run
   of one build prints the same line. */
#define COUNT 200

static int compare(const void *a, const void *b) {
  int x = *(const int *)a;
  int y = *(const int *)b;
  return x < y ? -1 : x > y;
}

int main(void) {
  static int values[COUNT];
  unsigned seed = 12345;
  unsigned long sum = 0;
  char text[32];
  int i;
  for (i = 0; i < COUNT; i++) {
    seed = seed * 1103515245u + 12345u;
    values[i] = (int)((seed >> 16) & 0x7fff);
  }
  qsort(values, COUNT, sizeof values[0], compare);
  /* Multiplying before each addition makes the sum depend on order; it wraps at unsigned long's
     width. */
  for (i = 0; i < COUNT; i++) sum = sum * 31 + (unsigned long)values[i];
  sprintf(text, "%lu", sum);
  printf("first %d last %d sum %s (%d digits)\n", values[0], values[COUNT - 1], text,
         (int)strlen(text));
  return 0;
}
