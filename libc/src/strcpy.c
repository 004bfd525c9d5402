/* strcpy.c - copies a string with its terminating zero. */

#include <string.h>

char *strcpy(char *dst, const char *src) {
  char *d = dst;
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}
