/* strstr.c - the first place of a string in another; an empty needle is found at the start. */

#include <string.h>

char *strstr(const char *haystack, const char *needle) {
  size_t n = strlen(needle);
  if (n == 0) return (char *)haystack;
  for (; *haystack; haystack++) {
    if (*haystack == *needle && strncmp(haystack, needle, n) == 0) return (char *)haystack;
  }
  return NULL;
}
