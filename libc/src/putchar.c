/* putchar.c - one character to the serial port. */

#include <stdio.h>
#include "machine.h"

int putchar(int c) {
  __putc(c);
  return (unsigned char)c;
}
