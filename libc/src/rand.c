/* rand.c - pseudo-random numbers from 0 to RAND_MAX by a linear congruence; srand restarts
   the sequence, which starts as after srand(1). */

#include <stdlib.h>

static unsigned long next = 1;

int rand(void) {
  next = next * 1103515245UL + 12345UL;
  return (int)((next >> 16) & 32767UL);
}

void srand(unsigned int seed) { next = seed; }
