/* ctype.c - every function of ctype.h over every character from -1 to 255. */
#include <ctype.h>
#include <stdio.h>

int main(void) {
  int c;
  int total = 0;
  for (c = -1; c < 256; c++) {
    /* Each test fills one bit; != 0 turns whatever nonzero value it returns into 1. In the C
       locale 'A' gives 0x653. */
    int bits = (isalnum(c) != 0) | (isalpha(c) != 0) << 1 | (iscntrl(c) != 0) << 2 |
               (isdigit(c) != 0) << 3 | (isgraph(c) != 0) << 4 | (islower(c) != 0) << 5 |
               (isprint(c) != 0) << 6 | (ispunct(c) != 0) << 7 | (isspace(c) != 0) << 8 |
               (isupper(c) != 0) << 9 | (isxdigit(c) != 0) << 10;
    /* Eight entries a row: the first ends at c = 6. */
    printf("%d:%x:%d:%d%s", c, bits, tolower(c), toupper(c), (c + 2) % 8 == 0 ? "\n" : " ");
    total += bits != 0;
  }
  printf("\n");
  return total & 0xFF;
}
