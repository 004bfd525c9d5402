/* puts.c - a line to the serial port: the string and a newline. */

#include <stdio.h>

int puts(const char *s) {
  while (*s) putchar(*s++);
  putchar('\n');
  return 0;
}
