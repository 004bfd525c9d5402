/* primes.c - the primes below a limit by the sieve of Eratosthenes, in a block from the heap,
   then sorted by their last digit with qsort. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define LIMIT 200

/* Orders numbers by their last digit, then by size. */
static int by_last_digit(const void *a, const void *b) {
  int x = *(const int *)a;
  int y = *(const int *)b;
  if (x % 10 != y % 10) return x % 10 - y % 10;
  return x - y;
}

int main(void) {
  char *composite = (char *)malloc(LIMIT);
  int primes[LIMIT];
  int count = 0;
  int i, j;

  if (composite == NULL) {
    printf("no memory\n");
    return 1;
  }
  memset(composite, 0, LIMIT);
  for (i = 2; i < LIMIT; i++) {
    if (composite[i]) continue;
    primes[count++] = i;
    for (j = i * i; j < LIMIT; j += i) composite[j] = 1;
  }
  free(composite);
  printf("%d primes below %d:\n", count, LIMIT);
  for (i = 0; i < count; i++) printf("%4d%s", primes[i], i % 10 == 9 ? "\n" : "");
  printf("\n");
  qsort(primes, count, sizeof primes[0], by_last_digit);
  printf("by their last digit:\n");
  for (i = 0; i < count; i++) printf("%4d%s", primes[i], i % 10 == 9 ? "\n" : "");
  printf("\n");
  return count;
}
