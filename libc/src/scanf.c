/* scanf.c - formatted input from standard input. */

#include <stdarg.h>
#include <stdio.h>
#include "scan.h"

/* Standard input as a source of the reader. */
static int input_get(void *state) {
  (void)state;
  return getchar();
}

static void input_unget(int c, void *state) {
  (void)state;
  /* _scan reads again before it gives back another character, so room for one pushed-back byte is
     enough. */
  ungetc(c, stdin);
}

/* The other three functions end up here. A stream other than stdin gives EOF before a byte is read
   or an argument used. */
int vfscanf(FILE *stream, const char *format, va_list ap) {
  struct _ScanSource source;
  if (stream != stdin) return EOF;
  source.get = input_get;
  source.unget = input_unget;
  source.state = 0;
  return _scan(&source, format, ap);
}

int vscanf(const char *format, va_list ap) { return vfscanf(stdin, format, ap); }

int scanf(const char *format, ...) {
  va_list ap;
  int n;
  va_start(ap, format);
  n = vfscanf(stdin, format, ap);
  va_end(ap);
  return n;
}

int fscanf(FILE *stream, const char *format, ...) {
  va_list ap;
  int n;
  va_start(ap, format);
  n = vfscanf(stream, format, ap);
  va_end(ap);
  return n;
}
