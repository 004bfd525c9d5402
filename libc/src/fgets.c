/* fgets.c - a line of standard input, its newline kept, in at most n - 1 bytes. */

#include <stdio.h>

char *fgets(char *s, int n, FILE *stream) {
  char *p = s;
  int c = 0;
  if (n <= 0) return NULL;
  while (n > 1 && (c = fgetc(stream)) != EOF) {
    *p++ = (char)c;
    --n;
    if (c == '\n') break;
  }
  if (p == s && c == EOF) return NULL;
  *p = 0;
  return s;
}
