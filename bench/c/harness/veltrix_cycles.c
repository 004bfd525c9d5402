/* veltrix_cycles.c - runs a bench program's main (built as bench_main) between two readings
   of the system counter of the C machine, and prints the clock cycles it took last. */
#include <stdio.h>

/* The program's own main is built as bench_main (-Dmain=bench_main); this main is the real one. */
#undef main

unsigned __cnt(void);
int bench_main(void);

int main(void) {
  unsigned start = __cnt();
  int status = bench_main();
  unsigned cycles = __cnt() - start;
  printf("cycles %u\n", cycles);
  return status;
}
