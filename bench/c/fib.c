/* fib.c - recursive calls: the naive Fibonacci numbers up to 20. */
#include <stdio.h>

static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

int main(void) {
  int n;
  for (n = 0; n <= 20; n += 5) printf("fib(%d) = %d\n", n, fib(n));
  return 0;
}
