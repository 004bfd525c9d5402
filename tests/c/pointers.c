/* pointers.c - pointer arithmetic, function pointers and recursion. */
#include <stdio.h>

/* Small functions are called directly, through a pointer, through a table and recursively, and
   main prints what they return next to results of pointer arithmetic. The pointers p, q and sp are
   moved step by step, so each printed line depends on the moves before it. The exit status is
   fibonacci(10), which is 55. */
static int add(int a, int b) { return a + b; }
static int sub(int a, int b) { return a - b; }
static int mul(int a, int b) { return a * b; }

static int (*const table[])(int, int) = {add, sub, mul};

/* Applies op to a and b through the pointer. */
static int apply(int (*op)(int, int), int a, int b) { return op(a, b); }

static int factorial(int n) { return n <= 1 ? 1 : n * factorial(n - 1); }
static int fibonacci(int n) { return n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2); }
/* The inner call must finish before the outer one starts, as its result is the outer n. Both
   arguments must be non-negative for the recursion to end; ackermann(2, 3) gives 9. */
static int ackermann(int m, int n) {
  if (m == 0) return n + 1;
  if (n == 0) return ackermann(m - 1, 1);
  return ackermann(m - 1, ackermann(m, n - 1));
}
/* Mutual recursion. */
static int is_odd(int n);
/* The two functions take turns counting n down to 0, so a negative n would step away from the end
   of the recursion. */
static int is_even(int n) { return n == 0 ? 1 : is_odd(n - 1); }
static int is_odd(int n) { return n == 0 ? 0 : is_even(n - 1); }

/* Both pointers are inclusive. The recursion works inwards and stops when they meet (odd length)
   or cross (even length). */
static void reverse(char *first, char *last) {
  if (first >= last) return;
  {
    char t = *first;
    *first = *last;
    *last = t;
  }
  reverse(first + 1, last - 1);
}

int main(void) {
  int numbers[10];
  int *p = numbers;
  int *q = &numbers[9];
  short shorts[4] = {1, 2, 3, 4};
  short *sp = shorts;
  char text[] = "recursion";
  int grid[3][4];
  int i, j;
  int (*op)(int, int) = sub;

  for (i = 0; i < 10; i++) numbers[i] = i * i;
  printf("q - p = %d, *(p + 3) = %d, p[7] = %d, *q = %d\n", (int)(q - p), *(p + 3), p[7], *q);
  /* q now points at numbers[8], so *q is 64 and q[-2] is numbers[6], 36. */
  q--;
  printf("after q--: *q = %d, q[-2] = %d\n", *q, q[-2]);
  q++;
  printf("p < q %d, p + 8 == q %d, &numbers[5] - p = %d\n", p < q, p + 8 == q,
         (int)(&numbers[5] - p));
  /* The step is two elements, not two bytes: *sp is 3, and the distance is 4 bytes with a 2-byte
     short. */
  sp += 2;
  printf("*sp = %d, sp[-1] = %d, bytes apart %d\n", *sp, sp[-1],
         (int)((char *)sp - (char *)shorts));
  for (i = 0; i < 3; i++)
    for (j = 0; j < 4; j++) grid[i][j] = 10 * i + j;
  printf("grid[2][3] = %d, *(*(grid + 1) + 2) = %d, rows apart %d\n", grid[2][3],
         *(*(grid + 1) + 2), (int)((char *)grid[2] - (char *)grid[0]));
  for (i = 0; i < 3; i++) printf("table[%d](7, 3) = %d\n", i, table[i](7, 3));
  printf("apply(mul) = %d, (*op)(1, 2) = %d, op == sub %d\n", apply(mul, 6, 7), (*op)(1, 2),
         op == sub);
  printf("factorial(10) = %d, fibonacci(20) = %d, ackermann(2, 3) = %d\n", factorial(10),
         fibonacci(20), ackermann(2, 3));
  printf("is_even(31) = %d, is_odd(31) = %d\n", is_even(31), is_odd(31));
  /* sizeof text is 10 with the terminator, so the last letter is at text + 8. One further and the
     zero would move to the front, leaving an empty string. */
  reverse(text, text + sizeof text - 2);
  printf("reversed: %s\n", text);
  {
    char *s = text;
    while (*s) s++;
    printf("length by pointers: %d\n", (int)(s - text));
  }
  return fibonacci(10);
}
