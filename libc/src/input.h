/* input.h - standard input: the bytes of the serial port, as the receiver leaves them in the
   receive ring, decoded into the program's input and its end.

   The sender marks the end of the input with the bytes $FF $FF; any other byte x after $FF
   stands for the input byte x ^ $FF, so $FF $00 sends $FF and $FF $E2 sends $1D. */
#ifndef _LIBC_INPUT_H
#define _LIBC_INPUT_H

/* The receive ring that the machine keeps at the heap's end while the program reads input. */
struct _InputRing {
  volatile unsigned long received; /* bytes the receiver has put in, counting on */
  volatile unsigned long taken;    /* bytes the library has taken out */
  unsigned long mask;              /* the ring's size - 1 */
  unsigned char bytes[4];          /* mask + 1 of them */
};
struct _InputRing *__input_ring(void);

/* The state of standard input: a byte pushed back by ungetc (or EOF), and the end seen. */
struct _InputState {
  int pushed;
  int at_end;
};
extern struct _InputState _input;

/* The next byte of standard input, or EOF once its end has come. */
int _input_byte(void);

#endif
