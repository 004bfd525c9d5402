/* clock.c - milliseconds from the system counter. See time.h. */

#include <time.h>
#include "machine.h"

static int started;
static unsigned last;         /* the counter at the last call */
static unsigned cycles;       /* cycles not yet counted as a whole millisecond */
static clock_t milliseconds;

clock_t clock(void) {
  unsigned now = __cnt();
  unsigned per_ms = *(unsigned *)0 / 1000U; /* the clock frequency is hub long 0 */
  if (!started) {
    started = 1;
    last = now;
  }
  cycles += now - last;
  last = now;
  if (per_ms == 0) per_ms = 1;
  milliseconds += cycles / per_ms;
  cycles %= per_ms;
  return milliseconds;
}
