/* flexspin_cycles.c - runs a bench program's main (built as bench_main) between two readings
   of the system counter, and prints the clock cycles it took last. */
#include <propeller.h>
#include <stdio.h>

/* The program's own main is built as bench_main (-Dmain=bench_main); this main is the real one. */
#undef main

int bench_main(void);

int main(void) {
  unsigned start = getcnt();
  int status = bench_main();
  unsigned cycles = getcnt() - start;
  printf("cycles %u\n", cycles);
  return status;
}
