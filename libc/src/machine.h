/* machine.h - the routines of the C machine that the library calls: the assembler supplies
   them when no C file defines them. */
#ifndef _LIBC_MACHINE_H
#define _LIBC_MACHINE_H

/* Sends the low byte of c on the serial port. */
void __putc(int c);
/* Ends the program with status; does not return. */
void __halt(int status);
/* The first byte of the heap, and the byte just past its last. */
void *__heap_start(void);
void *__heap_end(void);
/* The system counter: clock cycles, counting on modulo 2^32. */
unsigned __cnt(void);

#endif
