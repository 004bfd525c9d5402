/* structs.c - struct copies, struct arguments and return values, bit-fields and unions. */
#include <stdio.h>
#include <string.h>

/* Structs are passed, returned and assigned by value, and main prints both the original and the
   changed copy to show that they are separate. Bit-fields and a union are then written through one
   view and read back through another, which makes the output depend on type sizes, byte order and
   field layout. The exit value a.x + b.y is 3 + -6, so it also depends on moved leaving a alone. */
struct point {
  int x, y;
};

struct odd {
  char tag;
  short half;
  char name[7];
  long number;
};

/* The widths add up to 32 bits. level is explicitly signed, so its 4 bits hold -8 to 7. */
struct flags {
  unsigned ready : 1;
  unsigned mode : 3;
  signed level : 4;
  unsigned count : 8;
  unsigned rest : 16;
};

union word {
  unsigned long whole;
  unsigned short halves[2];
  unsigned char bytes[4];
};

struct point make_point(int x, int y) {
  struct point p;
  p.x = x;
  p.y = y;
  return p;
}

/* Takes a copy: changing it leaves the caller's struct as it was. */
struct point moved(struct point p, int dx) {
  p.x += dx;
  p.y -= dx;
  return p;
}

struct odd make_odd(char tag, const char *name) {
  struct odd o;
  /* Clearing the whole struct also zeroes the padding and the unused tail of name. The name passed
     in may have at most 6 characters plus its terminator. */
  memset(&o, 0, sizeof o);
  o.tag = tag;
  o.half = -2;
  strcpy(o.name, name);
  o.number = 123456789L;
  return o;
}

static void show_odd(const char *what, struct odd o) {
  printf("%s: %c %d %s %ld\n", what, o.tag, o.half, o.name, o.number);
}

int main(void) {
  struct point a = make_point(3, 4);
  struct point b;
  struct point list[3];
  struct odd first = make_odd('A', "first");
  struct odd second;
  struct flags f;
  union word w;
  int i;
  int nine = 9;
  int minus_three = -3;

  b = moved(a, 10);
  printf("a = (%d, %d), b = (%d, %d)\n", a.x, a.y, b.x, b.y);
  list[0] = a;
  list[1] = b;
  /* The inner result is the argument of the outer call: (3, 4) becomes (4, 3) and then (6, 1). */
  list[2] = moved(moved(a, 1), 2);
  for (i = 0; i < 3; i++) printf("list[%d] = (%d, %d)\n", i, list[i].x, list[i].y);
  /* Assignment copies the name array too, so the changes to second do not show in first. */
  second = first;
  second.name[0] = 'F';
  second.tag = 'B';
  show_odd("first", first);
  show_odd("second", second);
  printf("sizeof(struct odd) = %d, sizeof(struct point) = %d\n", (int)sizeof(struct odd),
         (int)sizeof(struct point));

  memset(&f, 0, sizeof f);
  f.ready = 1;
  f.mode = 5;
  f.level = minus_three;
  f.count = 200;
  f.rest = 0xBEEF;
  printf("ready %u mode %u level %d count %u rest %x\n", f.ready, f.mode, f.level, f.count,
         f.rest);
  f.mode = nine; /* keeps the low 3 bits */
  f.level = 7;
  f.level++;
  /* The sum 300 is stored modulo 256 in the 8-bit field, leaving 44. */
  f.count += 100;
  printf("mode %u level %d count %u\n", f.mode, f.level, f.count);
  {
    unsigned long bits;
    memcpy(&bits, &f, sizeof bits);
    printf("bits = %08lx, sizeof(struct flags) = %d\n", bits, (int)sizeof(struct flags));
  }

  w.whole = 0x11223344UL;
  printf("halves %x %x, bytes %x %x %x %x\n", w.halves[0], w.halves[1], w.bytes[0], w.bytes[1],
         w.bytes[2], w.bytes[3]);
  /* On a little-endian machine with a 32-bit long, this replaces the top byte and the next line
     the low half: 11223344 becomes aa225566. */
  w.bytes[3] = 0xAA;
  w.halves[0] = 0x5566;
  printf("whole = %lx, sizeof(union word) = %d\n", w.whole, (int)sizeof w);
  return a.x + b.y;
}
