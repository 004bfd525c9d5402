/* exit.c - ends the program with a status, as a return from main does. */

#include <stdlib.h>
#include "machine.h"

void exit(int status) { __halt(status); }
