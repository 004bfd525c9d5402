/* jumps.c - setjmp and longjmp from one and from many frames down, with a value and with 0,
   a jump buffer used twice; errno from strtol; atexit handlers, last first, after main
   returns. */
#include <errno.h>
#include <limits.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>

static jmp_buf top;
static int depth;

static void handler_a(void) { printf("handler a\n"); }
static void handler_b(void) { printf("handler b, depth %d\n", depth); }

static int down(int n, int value) {
  int here[3];
  here[0] = n;
  depth++;
  if (n == 0) longjmp(top, value);
  return down(n - 1, value) + here[0];
}

static int try_jump(int n, int value) {
  volatile int tries = 0;
  int r;
  r = setjmp(top);
  tries++;
  if (r == 0) {
    down(n, value);
    printf("not reached\n");
  }
  return r * 100 + tries;
}

int main(void) {
  jmp_buf again;
  volatile int round = 0;
  long v;
  char *end;

  printf("%d\n", try_jump(0, 3));
  printf("%d\n", try_jump(20, 7));
  printf("%d\n", try_jump(5, 0));
  printf("depth %d\n", depth);
  if (setjmp(again) < 3) {
    round++;
    printf("round %d\n", round);
    longjmp(again, round);
  }
  printf("rounds %d\n", round);

  errno = 0;
  v = strtol("99999999999", &end, 10);
  printf("%ld %d %s\n", v, errno == ERANGE, *end == 0 ? "all" : end);
  errno = 0;
  v = strtol("-123x", &end, 10);
  printf("%ld %d %s\n", v, errno, end);

  atexit(handler_a);
  atexit(handler_b);
  printf("main returns\n");
  return 5;
}
