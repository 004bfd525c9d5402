/* switches.c - dense switches (a jump table) and sparse ones (compares), with defaults and
   fall-through. */
#include <stdio.h>

/* Each function switches over a different pattern of case values and returns a result that
   identifies the branch taken. main probes values on the labels and just beside them, so a wrong
   bound or a missed default changes the output. The vowel count of "education", 5, is also the
   exit status. */
static const char *dense(int n) {
  switch (n) {
    case 0: return "zero";
    case 1: return "one";
    case 2: return "two";
    case 3: return "three";
    case 4: return "four";
    case 5: return "five";
    case 6: return "six";
    case 7: return "seven";
    default: return "many";
  }
}

/* There is no default: a value without a label, such as -4 or 999, leaves the switch and reaches
   the return 0. */
static int sparse(int n) {
  switch (n) {
    case -1000000: return 1;
    case -5: return 2;
    case 0: return 3;
    case 17: return 4;
    case 1000: return 5;
    case 65536: return 6;
    case 2147483647: return 7;
  }
  return 0;
}

/* Cases 1, 2 and 4 run on into the next, and the digits of r record the path: 1 gives 111, 2 gives
   110, 3 gives 100, 4 gives 11000, and others 10000. Adding a break would change these sums. */
static int fall(int n) {
  int r = 0;
  switch (n) {
    case 1: r += 1;
    case 2: r += 10;
    case 3: r += 100; break;
    case 4: r += 1000;
    default: r += 10000;
  }
  return r;
}

static int chars(char c) {
  switch (c) {
    case 'a': case 'e': case 'i': case 'o': case 'u': return 1;
    /* This label matches (char)255 only where char is signed; otherwise the value is 255 and goes
       to the default. */
    case -1: return -1;
    default: return 0;
  }
}

static int mixed(unsigned n) {
  switch (n) {
    case 10: case 11: case 12: case 13: case 14: case 15: return 1;
    case 100: case 101: case 102: case 103: return 2;
    /* The value lies above INT_MAX, so the compares have to be unsigned to place it after the
       other cases. */
    case 4000000000u: return 3;
  }
  return 0;
}

int main(void) {
  int i;
  static const int probes[] = {-1000000, -5, -4, 0, 1, 17, 999, 1000, 65536, 2147483647};
  const char *word = "education";
  int vowels = 0;
  for (i = -2; i < 10; i++) printf("dense(%d) = %s\n", i, dense(i));
  for (i = 0; i < 10; i++) printf("sparse(%d) = %d\n", probes[i], sparse(probes[i]));
  for (i = 0; i < 6; i++) printf("fall(%d) = %d\n", i, fall(i));
  for (; *word; word++) vowels += chars(*word);
  printf("vowels = %d, chars(-1) = %d\n", vowels, chars((char)255));
  printf("mixed: %d %d %d %d %d %d\n", mixed(9), mixed(12), mixed(15), mixed(103),
         mixed(4000000000u), mixed(104));
  return vowels;
}
