/* longjmp.c - the jump back to a setjmp, which then returns value (1 for 0). */

#include <setjmp.h>

void __longjmp(int *buf, int value);

void longjmp(jmp_buf buf, int value) { __longjmp(buf, value ? value : 1); }
