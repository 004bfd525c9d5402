/* gets.c - a line of standard input without its newline, however long it is. */

#include <stdio.h>

char *gets(char *s) {
  char *p = s;
  int c;
  while ((c = getchar()) != EOF && c != '\n') *p++ = (char)c;
  if (p == s && c == EOF) return NULL;
  *p = 0;
  return s;
}
