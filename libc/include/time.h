/* time.h - time from the chip's system counter. clock() counts milliseconds from its first
   call, as the clock frequency at hub address 0 says; the counter goes round every 2^32 clock
   cycles (53 s at 80 MHz), so two calls must come closer together than that. There is no
   calendar clock: time() returns -1. */
#ifndef _TIME_H
#define _TIME_H

#ifndef NULL
#define NULL ((void *)0)
#endif

typedef unsigned long clock_t;
typedef long time_t;

#define CLOCKS_PER_SEC 1000UL

clock_t clock(void);
time_t time(time_t *t);

#endif
