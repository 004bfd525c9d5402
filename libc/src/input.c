/* input.c - standard input from the receive ring. See input.h. */

#include <stdio.h>
#include "input.h"

struct _InputState _input = {EOF, 0};

/* Waits for the next byte of the ring and takes it. */
static int ring_byte(void) {
  struct _InputRing *ring = __input_ring();
  unsigned long at = ring->taken;
  int c;
  while (ring->received == at) {
  }
  c = ring->bytes[at & ring->mask];
  ring->taken = at + 1;
  return c;
}

int _input_byte(void) {
  int c;
  if (_input.pushed != EOF) {
    c = _input.pushed;
    _input.pushed = EOF;
    return c;
  }
  if (_input.at_end) return EOF;
  c = ring_byte();
  if (c == 0xFF) {
    c = ring_byte();
    if (c == 0xFF) {
      _input.at_end = 1;
      return EOF;
    }
    c ^= 0xFF;
  }
  return c;
}
