/* abort.c - ends the program at once with status 134, the status a shell gives a program that
   the abort signal ended. */

#include <stdlib.h>
#include "machine.h"

void abort(void) { __halt(134); }
