/* exit.c - ends the program with a status, as a return from main does, after calling the
   functions that atexit registered. */

#include <stdlib.h>
#include "machine.h"

void _run_atexit(void);

void exit(int status) {
  _run_atexit();
  __halt(status);
}
