/* varargs.c - functions with variable arguments, through stdarg.h and the vprintf family. */
#include <stdarg.h>
#include <stdio.h>

/* Functions walk their unnamed arguments with va_arg, and each has its own way to know where they
   end: a count here, a string of type letters in mixed, the format in report and a closing zero in
   last_char. A caller that breaks the agreement makes va_arg read arguments that were not passed.
   main prints the results and exits with 10 + 20 + 30. */
static int sum(int count, ...) {
  va_list ap;
  int total = 0;
  va_start(ap, count);
  while (count-- > 0) total += va_arg(ap, int);
  va_end(ap);
  return total;
}

/* Arguments of several types: each letter of types names the next one. */
static void mixed(const char *types, ...) {
  va_list ap;
  va_start(ap, types);
  for (; *types; types++) {
    switch (*types) {
      case 'i': printf(" int %d", va_arg(ap, int)); break;
      case 'u': printf(" unsigned %u", va_arg(ap, unsigned)); break;
      case 'l': printf(" long %ld", va_arg(ap, long)); break;
      /* A char passed through the ellipsis arrives promoted to int, so it is fetched as int and
         then narrowed. */
      case 'c': printf(" char %c", (char)va_arg(ap, int)); break;
      case 's': printf(" string %s", va_arg(ap, char *)); break;
      case 'p': printf(" pointer %s", va_arg(ap, void *) != 0 ? "set" : "null"); break;
    }
  }
  va_end(ap);
  printf("\n");
}

/* A function that hands its arguments on, with a copy walked twice. */
static int report(char *buffer, const char *format, ...) {
  va_list ap;
  va_list again;
  int n;
  va_start(ap, format);
  /* The copy has to be taken before vsprintf walks ap, which cannot be reused afterwards. Both
     lists need their own va_end. */
  va_copy(again, ap);
  n = vsprintf(buffer, format, ap);
  vprintf(format, again);
  va_end(again);
  va_end(ap);
  return n;
}

/* Reads ints until a zero and returns the last one before it, or first if the zero comes at once:
   'a', 'b', 'c', 0 gives 'c'. */
static char last_char(char first, ...) {
  va_list ap;
  int c = first;
  int next;
  va_start(ap, first);
  while ((next = va_arg(ap, int)) != 0) c = next;
  va_end(ap);
  return (char)c;
}

int main(void) {
  char buffer[100];
  int n;
  short s = -3;
  unsigned char uc = 250;
  printf("sum() = %d, sum(1..5) = %d, sum(ten) = %d\n", sum(0), sum(5, 1, 2, 3, 4, 5),
         sum(10, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1));
  /* The short and the unsigned char are both promoted to int, keeping their values, so the sum is
     -3 + 250 = 247. */
  printf("promoted: %d\n", sum(2, s, uc));
  mixed("iulcsp", -42, 4000000000u, -7L, 'x', "text", (void *)buffer);
  mixed("ss", "two", "strings");
  mixed("");
  /* report prints the text itself and also leaves it in buffer, so the next line must repeat it
     exactly. The length, 23, includes the newline. */
  n = report(buffer, "[%s|%5d|%-3c|%x]\n", "hand on", 99, 'z', 255);
  printf("again: %s", buffer);
  printf("length %d\n", n);
  printf("last_char = %c\n", last_char('a', 'b', 'c', 0));
  return sum(3, 10, 20, 30);
}
