/* lines.c - a filter over standard input: counts its lines, words and bytes and prints each
   line reversed, read by getchar to the end (the output waits in a buffer until then); exit
   ends it from a function, after its atexit handler. */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

static long lines, words, bytes;

static char out[4096];
static int used;

static void report(void) { printf("%ld %ld %ld\n", lines, words, bytes); }

static void put(int c) {
  if (used < (int)sizeof out - 1) out[used++] = (char)c;
}

static void finish(void) { exit(lines > 3 ? 3 : 0); }

int main(void) {
  char line[200];
  int c, n = 0, in_word = 0;
  atexit(report);
  while ((c = getchar()) != EOF) {
    bytes++;
    if (isspace(c)) {
      in_word = 0;
    } else if (!in_word) {
      in_word = 1;
      words++;
    }
    if (c == '\n') {
      lines++;
      while (n > 0) put(line[--n]);
      put('\n');
    } else if (n < (int)sizeof line) {
      line[n++] = (char)c;
    }
  }
  while (n > 0) put(line[--n]);
  fputs(out, stdout);
  finish();
  return 1;
}
