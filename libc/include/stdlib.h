/* stdlib.h - numbers from text, the heap, sorting and searching, random numbers and the end
   of the program. */
#ifndef _STDLIB_H
#define _STDLIB_H

#ifndef NULL
#define NULL ((void *)0)
#endif

#ifndef _SIZE_T
#define _SIZE_T
/* stddef.h, stdio.h and string.h carry the same guard, so whichever header comes first makes the
   typedef and the others skip it. */
typedef unsigned int size_t;
#endif

#ifndef _WCHAR_T
#define _WCHAR_T
typedef unsigned short wchar_t;
#endif

/* The quotient is cut toward zero and the remainder takes the numerator's sign: div(-7, 2) gives
   quot -3 and rem -1. */
typedef struct {
  int quot;
  int rem;
} div_t;

typedef struct {
  long quot;
  long rem;
} ldiv_t;

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1
#define RAND_MAX 32767

int abs(int n);
long labs(long n);
div_t div(int num, int den);
ldiv_t ldiv(long num, long den);
int atoi(const char *s);
long atol(const char *s);
long strtol(const char *s, char **end, int base);
unsigned long strtoul(const char *s, char **end, int base);
double atof(const char *s);
double strtod(const char *s, char **end);
void *malloc(size_t size);
/* Returns NULL when count * size would overflow size_t, instead of a block that is too small. */
void *calloc(size_t count, size_t size);
void *realloc(void *block, size_t size);
void free(void *block);
void qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *));
/* The array must be in ascending order under compare, which gets the key first. Among equal
   elements, whichever the halving meets first is returned. */
void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*compare)(const void *, const void *));
int rand(void);
void srand(unsigned int seed);
/* Holds 32 handlers, then returns -1. */
int atexit(void (*handler)(void));
void exit(int status);
/* Skips the atexit handlers, unlike exit. */
void abort(void);

#endif
