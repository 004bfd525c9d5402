/* setjmp.h - long jumps: longjmp goes back to where setjmp was called, in a function that
   has not returned since, and setjmp then returns longjmp's value. */
#ifndef _SETJMP_H
#define _SETJMP_H

/* The caller's frame, the return address, setjmp's frame and the caller's pending value. */
typedef int jmp_buf[5];

int __setjmp(int *buf);
#define setjmp(buf) __setjmp(buf)
void longjmp(jmp_buf buf, int value);

#endif
