/* hello.c - the first C program on the C machine: formatted output on the serial port, and
   main's value as the exit status of `veltrix-cc --run`. */
#include <stdio.h>

int main(void) {
  int i;
  printf("Hello from the C machine!\n");
  for (i = 1; i <= 5; i++) printf("%d squared is %2d, in hex %#04x\n", i, i * i, i * i);
  return 0;
}
