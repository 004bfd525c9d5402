/* input.c - standard input: scanf's conversions with widths, skips and failures, fgets and
   getchar on lines and on the bytes $FF and $1D, ungetc, and EOF at and after the end. What it
   finds is printed at the end, once the input has come (see the machine's README on input
   while the emulator's program sends). */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

static char report[2048];
static int used;

/* printf into the report. */
static void say(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  used += vsprintf(report + used, format, ap);
  va_end(ap);
}

static void show_line(const char *what, const char *s) {
  say("%s:", what);
  for (; *s; s++) say(" %02x", (unsigned char)*s);
  say("\n");
}

int main(void) {
  int d = 0, n, i;
  unsigned u = 0;
  unsigned x = 0;
  char word[32], c = 0, two[3] = {0, 0, 0};
  short h = 0;
  char line[16];

  n = scanf("%d %u %x %s %c", &d, &u, &x, word, &c);
  say("%d: %d %u %x %s %c\n", n, d, u, x, word, c);
  n = scanf("%3d%d %*s %2c %hd", &d, &i, two, &h);
  say("%d: %d %d %s %d\n", n, d, i, two, h);
  n = scanf(" [%d,%d]", &d, &i);
  say("%d: %d %d\n", n, d, i);
  n = scanf("%d", &d); /* a word where a number should be: nothing is stored */
  say("%d: %d\n", n, d);
  n = scanf("%s%n", word, &i);
  say("%d: %s %d\n", n, word, i);
  n = scanf("%x %i %i %i", &x, &d, &i, &n);
  say("%x %d %d %d\n", x, d, i, n);

  /* the rest of this line, then lines of at most 15 bytes */
  while (fgets(line, sizeof line, stdin) != NULL) {
    show_line("line", line);
    if (strchr(line, '!')) break;
  }
  /* single bytes, one pushed back */
  i = getchar();
  say("getchar %d\n", i);
  say("ungetc %d\n", ungetc(i, stdin));
  say("again %d\n", getchar());
  for (i = 0; i < 4; i++) say("byte %d\n", getchar());
  /* the rest, to the end */
  n = 0;
  while ((i = getchar()) != EOF) n += i;
  say("sum %d, eof %d\n", n, feof(stdin) != 0);
  say("after the end: %d %d\n", getchar(), scanf("%d", &d));
  say("fgets at the end: %s\n", fgets(line, sizeof line, stdin) == NULL ? "null" : line);
  fputs(report, stdout);
  return 0;
}
