/* atexit.c - the functions that exit calls, last registered first. The start-up code calls
   __exit_main when this file is in the program, so a return from main calls them too. */

#include <stdlib.h>
#include "machine.h"

#define MAX_HANDLERS 32

static void (*handlers[MAX_HANDLERS])(void);
static int count;

int atexit(void (*handler)(void)) {
  if (count == MAX_HANDLERS) return -1;
  handlers[count++] = handler;
  return 0;
}

void _run_atexit(void) {
  while (count > 0) handlers[--count]();
}

int main();

void __exit_main(void) { exit(main()); }
