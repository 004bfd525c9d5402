/* strings.c - every function of string.h, at the edges: empty strings, no match, overlap,
   bytes above 127. */
#include <stdio.h>
#include <string.h>

/* The sign of a comparison: -1, 0 or 1. */
static int sign(int n) { return n < 0 ? -1 : n > 0; }

/* The place of p in s, or -1 for null. */
static int at(const char *s, const void *p) { return p == NULL ? -1 : (int)((const char *)p - s); }

/* Pointers are printed as offsets through at and comparisons as signs through sign, because
   addresses and the size of a nonzero result may differ between libraries. The exit status is the
   length of text, 12. */
int main(void) {
  char buffer[40];
  char area[16];
  const char *text = "hello, world";
  /* The library compares bytes as unsigned char, so high sorts after low even where a signed char
     turns 200 into -56. */
  const char high[] = {'a', (char)200, 0};
  const char low[] = {'a', 100, 0};
  int i;

  printf("strlen: %d %d %d\n", (int)strlen(""), (int)strlen("a"), (int)strlen(text));
  /* The two copies share the buffer but not a byte: text takes 13 bytes with its terminator and
     the other starts at 20, so the order of evaluation does not matter. */
  printf("strcpy: %s|%s\n", strcpy(buffer, text), strcpy(buffer + 20, ""));
  memset(buffer, 'x', sizeof buffer);
  /* The count exceeds the string, so bytes 3 to 5 become zero, and the 'x' at 6 shows that the
     padding stops there. */
  strncpy(buffer, "abc", 6);
  printf("strncpy pads: %d %d %d %c\n", buffer[3], buffer[5], buffer[6] == 'x', buffer[2]);
  /* Three bytes are copied and no terminator is added; the zero found at buffer[3] is left from
     the call before. */
  strncpy(buffer, "abcdef", 3);
  printf("strncpy cuts: %c%c%c%c\n", buffer[0], buffer[1], buffer[2], buffer[3] == 0 ? '0' : '?');
  strcpy(buffer, "one");
  printf("strcat: %s\n", strcat(strcat(buffer, ", two"), ""));
  printf("strncat: %s\n", strncat(buffer, ", three, four", 7));
  printf("strncat all: %s\n", strncat(buffer, "!", 10));
  printf("strcmp: %d %d %d %d %d %d\n", sign(strcmp("abc", "abc")), sign(strcmp("abc", "abd")),
         sign(strcmp("abd", "abc")), sign(strcmp("ab", "abc")), sign(strcmp("", "")),
         sign(strcmp(high, low)));
  printf("strncmp: %d %d %d %d %d\n", sign(strncmp("abcx", "abcy", 3)),
         sign(strncmp("abcx", "abcy", 4)), sign(strncmp("a", "b", 0)),
         sign(strncmp("ab", "abc", 5)), sign(strncmp(high, low, 2)));
  /* The terminator counts as part of the string, so searching for 0 gives 12, the length. */
  printf("strchr: %d %d %d %d\n", at(text, strchr(text, 'o')), at(text, strchr(text, 'z')),
         at(text, strchr(text, 0)), at(high, strchr(high, 200)));
  printf("strrchr: %d %d %d %d\n", at(text, strrchr(text, 'o')), at(text, strrchr(text, 'z')),
         at(text, strrchr(text, 0)), at(text, strrchr(text, 'h')));
  printf("strstr: %d %d %d %d %d\n", at(text, strstr(text, "world")), at(text, strstr(text, "")),
         at(text, strstr(text, "worlds")), at(text, strstr(text, "o")),
         at(text, strstr(text, "l, w")));
  memset(area, 0, sizeof area);
  printf("memcpy: %s\n", (char *)memcpy(area, "0123456789", 11));
  /* Source and destination overlap, so a plain forward copy would reread bytes it had already
     changed. The right result is 0101234567, and the move down then gives 1234567. */
  memmove(area + 2, area, 8);
  printf("memmove up: %s\n", area);
  memmove(area, area + 3, 8);
  printf("memmove down: %s\n", area);
  printf("memmove none: %s\n", (char *)memmove(area, area, 5));
  memset(area, '*', 5);
  memset(area + 5, 0x141, 2); /* only the low byte counts */
  area[7] = 0;
  printf("memset: %s\n", area);
  printf("memcmp: %d %d %d %d\n", sign(memcmp("abc", "abd", 3)), sign(memcmp("abc", "abd", 2)),
         sign(memcmp(high, low, 2)), sign(memcmp("x", "y", 0)));
  /* 'w' is at index 7, so a search of 7 bytes just misses it, and 13 bytes are needed to include
     the terminator. */
  printf("memchr: %d %d %d %d\n", at(text, memchr(text, 'w', 12)), at(text, memchr(text, 'w', 7)),
         at(text, memchr(text, 0, 13)), at(high, memchr(high, 200, 3)));
  for (i = 0; i < 4; i++) buffer[i] = (char)(250 + i);
  /* The value sought is converted to unsigned char, so -4 is the same byte as 252 and is found at
     index 2. */
  printf("high bytes: %d %d\n", (unsigned char)*(char *)memchr(buffer, 252, 4),
         at(buffer, memchr(buffer, -4, 4)));
  return (int)strlen(text);
}
