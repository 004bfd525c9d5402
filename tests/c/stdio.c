/* stdio.c - every conversion, flag, width and precision of the printf family, its return
   values, snprintf's truncation, putchar and puts. */
#include <stdio.h>
#include <limits.h>
#include <string.h>

/* Text is formatted into this shared buffer by SHOW, which prints it in brackets with the returned
   length, so that padding at either end and a wrong count both show. The later part of main calls
   snprintf, sprintf, printf, puts and putchar directly and prints what they return. */
static char out[200];

/* Formats into out through snprintf and shows the text and the length. */
#define SHOW(args)                        \
  do {                                    \
    int n_ = snprintf args;               \
    printf("[%s] %d\n", out, n_);         \
  } while (0)

int main(void) {
  char small[6];
  int n;
  SHOW((out, sizeof out, "%d %i %u", 0, -1, 4000000000u));
  SHOW((out, sizeof out, "%d %d %u", INT_MIN, INT_MAX, UINT_MAX));
  SHOW((out, sizeof out, "%x %X %o", 255, 255, 8));
  /* A zero gets no 0x prefix, and %#o of 0 stays a single 0, while 8 becomes 010. */
  SHOW((out, sizeof out, "%#x %#X %#o %#o %#x", 255, 255, 8, 0, 0));
  SHOW((out, sizeof out, "%5d|%-5d|%05d|%+d|% d|%+5d|%-+5d|% 05d", 42, 42, 42, 42, 42, 42, 42, 42));
  /* Precision 0 prints no digits for the value 0, yet 1 still prints. A precision also cancels the
     0 flag, so %08.3d pads 007 with spaces. */
  SHOW((out, sizeof out, "%.3d|%.0d|%.0d|%5.3d|%-8.4x|%08.3d|%08d", 7, 0, 1, 7, 255, 7, -7));
  /* A negative width taken from an argument means left-aligned in its absolute value, and a
     negative precision counts as none given: -6 pads 3 on the right, and -1 leaves 6 plain. */
  SHOW((out, sizeof out, "%*d|%-*d|%*d|%.*d|%.*d", 6, 1, 6, 2, -6, 3, 4, 5, -1, 6));
  SHOW((out, sizeof out, "%c%c%5c%-3c|", 'a', 'b', 'c', 'd'));
  SHOW((out, sizeof out, "%s|%10s|%-10s|%.2s|%10.3s|%-*.*s|", "hey", "hey", "hey", "hey",
        "hello", 7, 2, "abc"));
  SHOW((out, sizeof out, "%%|%ld|%lu|%lx|%hd|%hu|%hhd|%hhu|%hx", -5L, 7UL, 0xabcL, 70000,
        70000, 300, 300, 0x12345));
  SHOW((out, sizeof out, "%#08x|%#-8x|%#.5o|%+u|% x", 255, 255, 8, 5, 5));
  SHOW((out, sizeof out, "%p|%p|%10p|%-8p|", (void *)0x1234, (void *)0, (void *)0xff,
        (void *)0x10));
  SHOW((out, sizeof out, "%+.0d|% .0d|%-05d|%o|%X", 0, 0, 3, 037777777777u, 0xdeadbeef));
  SHOW((out, sizeof out, "%s %s", "", "(empty before)"));
  SHOW((out, sizeof out, "%-6d|%6u|%-#6o|%06x", -12, 12u, 12, 0xab));
  SHOW((out, sizeof out, "%10.4d|%-10.4d|%+10.4d", -42, 42, 42));
  /* Five characters and the terminator fit, giving "trunc", but the return value is the full
     length, 11. */
  n = snprintf(small, sizeof small, "%s", "truncate me");
  printf("[%s] %d\n", small, n);
  /* With size 0 nothing is written and small keeps its text; the result is still 5. Size 1 below
     has room for the terminator alone. */
  n = snprintf(small, 0, "%d", 12345);
  printf("%d\n", n);
  n = snprintf(small, 1, "%d", 12345);
  printf("[%s] %d\n", small, n);
  n = snprintf(small, sizeof small, "%d", 12345);
  printf("[%s] %d\n", small, n);
  n = sprintf(out, "%d-%s-%c", -1234, "ab", 'z');
  printf("[%s] %d %d\n", out, n, (int)strlen(out));
  n = printf("%s=%d\n", "printf", 3);
  printf("%d\n", n);
  n = printf("");
  printf("empty %d\n", n);
  n = puts("puts line");
  printf("puts %d\n", n >= 0);
  n = putchar('A');
  putchar('\n');
  printf("putchar %d\n", n);
  /* The result is the byte as an unsigned char, so 200 comes back positive and cannot be mistaken
     for EOF. */
  n = putchar(200);
  putchar('\n');
  printf("putchar(200) %d\n", n);
  puts("");
  return 7;
}
