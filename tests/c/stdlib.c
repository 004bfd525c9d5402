/* stdlib.c - every function of stdlib.h: numbers from text, the heap, sorting and searching,
   random numbers and exit. */
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Library results are printed in a form that does not depend on addresses, on which of two equal
   elements is found or on the random sequence itself. The comparison functions serve qsort, and
   compare_ints also serves bsearch, which relies on values still being in the order that the first
   qsort left. The strtol and strtoul helpers print the value, the characters used and the range
   error together. main ends through exit with status 3, not through its return. */
static int compare_ints(const void *a, const void *b) {
  int x = *(const int *)a;
  int y = *(const int *)b;
  return x < y ? -1 : x > y;
}

/* qsort passes the address of an element, and the elements are themselves pointers, so one more
   dereference is needed to reach the text. */
static int compare_strings(const void *a, const void *b) {
  return strcmp(*(const char *const *)a, *(const char *const *)b);
}

struct record {
  char name[6];
  short key;
};

/* The subtraction cannot overflow, because both short keys are promoted to int. With full ints it
   could, which is why compare_ints compares instead. */
static int compare_records(const void *a, const void *b) {
  return ((const struct record *)a)->key - ((const struct record *)b)->key;
}

/* Shows strtol's value, where it stopped and whether errno was set. */
static void show_strtol(const char *s, int base) {
  char *end;
  long v;
  /* strtol sets errno on a range error but does not clear it on success, so an earlier ERANGE
     would otherwise show up here. */
  errno = 0;
  v = strtol(s, &end, base);
  /* Without any digits strtol sets end to s, so "used" is 0 even if blanks or a sign came first. */
  printf("strtol(\"%s\", %d) = %ld, used %d, errno %d\n", s, base, v, (int)(end - s),
         errno == ERANGE);
}

static void show_strtoul(const char *s, int base) {
  char *end;
  unsigned long v;
  errno = 0;
  /* A minus sign is accepted and the value negated in unsigned arithmetic, so "-1" gives ULONG_MAX
     without a range error. */
  v = strtoul(s, &end, base);
  printf("strtoul(\"%s\", %d) = %lu, used %d, errno %d\n", s, base, v, (int)(end - s),
         errno == ERANGE);
}

int main(void) {
  static const char *const numbers[] = {"0",     "42",         "-42",         "  +17xyz",
                                        "0x1F",  "0X1fg",      "017",         "08",
                                        "zz",    "2147483647", "2147483648",  "-2147483648",
                                        "-2147483649", "  -0", "0x",          "", "- 5"};
  int values[12] = {5, -3, 12, 0, 99, -100, 7, 7, 42, 1, -1, 3};
  const char *words[5] = {"pear", "apple", "fig", "banana", "cherry"};
  struct record records[4] = {{"d", 40}, {"a", 10}, {"c", 30}, {"b", 20}};
  int i;
  int key;
  int *found;
  char **block;
  char *grown;
  int *zeros;
  int first_random[5];
  int same = 1;
  int in_range = 1;
  int distinct = 0;

  /* The + 1 matters: in two's complement the magnitude of INT_MIN itself does not fit an int. */
  printf("abs: %d %d %d, labs: %ld %ld\n", abs(-5), abs(5), abs(INT_MIN + 1), labs(-70000L),
         labs(LONG_MIN + 1));
  printf("atoi: %d %d %d %d, atol: %ld\n", atoi("123"), atoi("  -45abc"), atoi("x"),
         atoi("+0"), atol("-2000000000"));
  for (i = 0; i < (int)(sizeof numbers / sizeof numbers[0]); i++) {
    /* Base 0 lets the prefix choose the base. "08" is then octal and stops after the 0 with one
       character used, while base 10 reads 8 and uses both. */
    show_strtol(numbers[i], 0);
    show_strtol(numbers[i], 10);
  }
  show_strtol("777", 8);
  show_strtol("11111111111111111111111111111111", 2);
  show_strtol("zz", 36);
  show_strtol("Zz", 36);
  show_strtol("ff", 16);
  show_strtol("0xff", 16);
  show_strtoul("4294967295", 10);
  show_strtoul("4294967296", 10);
  show_strtoul("-1", 10);
  show_strtoul("0xFFFFFFFF", 0);
  show_strtoul("  12 ", 0);
  show_strtoul("abc", 16);
  {
    /* Division truncates towards zero and the remainder takes the dividend's sign: -7 by 2 gives
       -3 and -1, and 70000 by -3 gives -23333 and 1. */
    div_t d = div(-7, 2);
    ldiv_t ld = ldiv(70000L, -3L);
    printf("div: %d %d, ldiv: %ld %ld\n", d.quot, d.rem, ld.quot, ld.rem);
  }

  qsort(values, 12, sizeof values[0], compare_ints);
  for (i = 0; i < 12; i++) printf("%d ", values[i]);
  printf("\n");
  qsort(words, 5, sizeof words[0], compare_strings);
  for (i = 0; i < 5; i++) printf("%s ", words[i]);
  printf("\n");
  qsort(records, 4, sizeof records[0], compare_records);
  for (i = 0; i < 4; i++) printf("%s:%d ", records[i].name, records[i].key);
  printf("\n");
  /* Arrays of one and of no elements must come through unchanged; the searches below still need
     all 12 values sorted. */
  qsort(values, 1, sizeof values[0], compare_ints);
  qsort(values, 0, sizeof values[0], compare_ints);
  /* The keys run from below the smallest value, -100, to above the largest, 99, so both ends are
     searched past. The line shows only that the match is equal, not its index, as 7 occurs twice
     and bsearch may return either. */
  for (key = -101; key <= 100; key += 1) {
    found = (int *)bsearch(&key, values, 12, sizeof values[0], compare_ints);
    if (found != NULL) printf("bsearch %d at %d\n", key, *found == key ? 1 : 0);
  }
  key = 6;
  printf("bsearch 6: %s\n", bsearch(&key, values, 12, sizeof values[0], compare_ints) ? "yes" : "no");
  printf("bsearch in none: %s\n", bsearch(&key, values, 0, sizeof values[0], compare_ints) ? "yes" : "no");

  block = (char **)malloc(10 * sizeof(char *));
  for (i = 0; i < 10; i++) {
    block[i] = (char *)malloc(i * 10 + 1);
    sprintf(block[i], "%d", i * 111);
  }
  /* Freeing every other block leaves gaps between live ones. The NULL both marks the slot for the
     print below and keeps the freed pointer from being used. */
  for (i = 0; i < 10; i += 2) {
    free(block[i]);
    block[i] = NULL;
  }
  for (i = 0; i < 10; i++) printf("%s ", block[i] == NULL ? "-" : block[i]);
  printf("\n");
  for (i = 1; i < 10; i += 2) free(block[i]);
  free(block);
  free(NULL);
  grown = (char *)malloc(4);
  strcpy(grown, "abc");
  /* The strcat that follows needs the old contents, terminator included, to have been carried over
     to the larger block. */
  grown = (char *)realloc(grown, 100);
  strcat(grown, "defghijklmnopqrstuvwxyz");
  grown = (char *)realloc(grown, 10);
  /* Shrinking keeps the first 10 of the 26 letters and cuts off the terminator, so a new one is
     set before printing: "abcdefghi". */
  grown[9] = 0;
  printf("realloc: %s\n", grown);
  grown = (char *)realloc(grown, 0);
  printf("realloc to 0: %s\n", grown == NULL ? "null" : "block");
  grown = (char *)realloc(NULL, 8);
  strcpy(grown, "fresh");
  printf("realloc(NULL): %s\n", grown);
  free(grown);
  zeros = (int *)calloc(50, sizeof(int));
  /* OR-ing the elements together leaves key at 0 only if every one of the 50 is zero. */
  for (i = 0, key = 0; i < 50; i++) key |= zeros[i];
  printf("calloc: %s, zero %d\n", zeros != NULL ? "block" : "null", key);
  free(zeros);
  /* The product is 2^32, which wraps to 0 in a 32-bit size_t; calloc has to notice that and not
     hand out a tiny block. */
  printf("huge calloc: %s\n", calloc(0x10000, 0x10000) == NULL ? "null" : "block");
  {
    /* Many small blocks and their release: the heap is whole again afterwards. */
    void *p[20];
    for (i = 0; i < 20; i++) p[i] = malloc(50);
    for (i = 0; i < 20; i++) free(p[i]);
    p[0] = malloc(1000);
    printf("after release: %s\n", p[0] != NULL ? "block" : "null");
    free(p[0]);
  }

  srand(7);
  for (i = 0; i < 5; i++) first_random[i] = rand();
  /* The same seed must restart the same sequence, which is compared with the five stored numbers. */
  srand(7);
  for (i = 0; i < 5; i++) same = same && rand() == first_random[i];
  for (i = 0; i < 1000; i++) {
    int r = rand();
    if (r < 0 || r > RAND_MAX) in_range = 0;
    if (r != first_random[0]) distinct++;
  }
  /* Numbers that differ from the first one are counted, and 900 of 1000 is enough, since a random
     sequence may repeat a value. */
  printf("rand: same after srand %d, in range %d, varies %d, RAND_MAX >= 32767 %d\n", same,
         in_range, distinct > 900, RAND_MAX >= 32767);
  exit(3);
  printf("not reached\n");
  return 0;
}
