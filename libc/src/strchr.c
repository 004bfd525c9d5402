/* strchr.c - the first place of a byte in a string; the terminating zero can be found too. */

#include <string.h>

char *strchr(const char *s, int c) {
  char ch = (char)c;
  for (;; s++) {
    if (*s == ch) return (char *)s;
    if (*s == 0) return NULL;
  }
}
