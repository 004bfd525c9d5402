/* float_text.c - floats as text and back: %f %e %g (%F %E %G) with flags, widths and
   precisions, the functions of math.h, and strtod/atof. float throughout. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

/* Gives a float's bit pattern and back without converting the value, so printed results tell -0
   (80000000) from 0 and show the last bit of a rounding. */
typedef union {
  unsigned u;
  float f;
} Bits;

static unsigned bits_of(float f) {
  Bits b;
  b.f = f;
  return b.u;
}

static float float_of(unsigned u) {
  Bits b;
  b.u = u;
  return b.f;
}

/* Kept as bit patterns so that denormals, infinities and NaNs reach the tests exactly, whatever
   the compiler makes of float constants. */
static const unsigned values[] = {
    0x00000000u, 0x80000000u, 0x3F800000u, 0xBF800000u, /* 0 -0 1 -1 */
    0x3DCCCCCDu, 0x3EAAAAABu, 0x42F6E979u, 0xC2C80000u, /* 0.1 1/3 123.456 -100 */
    0x3F000000u, 0x3FC00000u, 0x40200000u, 0x40600000u, /* 0.5 1.5 2.5 3.5: ties */
    0x4B800001u, 0x4E6E6B28u, 0x501502F9u, 0x7F7FFFFFu, /* 2^24+2 1e9 1e10 largest */
    0x00800000u, 0x00000001u, 0x807FFFFFu, 0x3A83126Fu, /* tiny, denormals, 0.001 */
    0x38D1B717u, 0x3F7FFFFFu, 0x461C3FFFu, 0x49742400u, /* 1e-4 1-2^-24 9999.999 1e6 */
    0x7F800000u, 0xFF800000u, 0x7FC00000u, 0xFFC00000u, /* inf -inf nan -nan */
};
#define COUNT (sizeof values / sizeof values[0])

static const char *const formats[] = {
    "%f",     "%e",       "%g",  "%.0f", "%.1f",    "%.3e",   "%.0e",    "%#.0f",
    "%#.0e",  "%.10g",    "%#g", "%.0g", "%.1g",    "%G",     "%E",      "%F",
    "%12.4f", "%-12.3e|", "%+g", "% f",  "%012.3f", "%+015e", "%-+10g|", "%.20f",
};
#define FORMATS (sizeof formats / sizeof formats[0])

/* Several texts sit at rounding limits: 16777217 lies halfway between two floats and goes to the
   even one, 16777216; 3.4028235e38 rounds to the largest float, 3.4028236e38 past it to infinity. */
static const char *const texts[] = {
    "0",
    "-0",
    "1",
    "3.14159",
    "  -2.5e3",
    "1e-3",
    "1E10",
    ".5",
    "5.",
    "0.1",
    "1e38",
    "3.4e37",
    "1e39",
    "1e-38",
    "1e-45",
    "1e-50",
    "12345678",
    "16777217",
    "0.000123456",
    "inf",
    "-Infinity",
    "nan",
    "7e",
    "abc",
    "123.456e-2x",
    "100000000000000000000",
    "+.25e+1",
    "3.4e38",
    "3.4028235e38",
    "3.4028236e38",
    "1.17549435e-38",
    "7.0064923e-46",
    "8388608.5",
    "8388609.5",
    "2.5e-8",
    "9.99999999e9",
    "0.30000001",
    "4.2949673e9",
};
#define TEXTS (sizeof texts / sizeof texts[0])

int main(void) {
  unsigned i;
  unsigned j;
  /* The longest text is the largest float under %.20f: 39 digits, the point and 20 decimals. */
  char line[200];
  for (i = 0; i < COUNT; i++) {
    float v = float_of(values[i]);
    printf("%08x", values[i]);
    for (j = 0; j < FORMATS; j++) {
      sprintf(line, formats[j], v);
      printf(" [%s]", line);
    }
    printf("\n");
  }
  printf("[%*.*f] [%-*.*e] [%.*g]\n", 10, 2, 3.14159f, 12, 1, 2.71828f, 3, 1234567.0f);
  /* The inner calls run first, so 1.000000 appears before the counts 9 and 12; snprintf returns
     the full length although line receives only four characters and the terminator. */
  printf("%d %d\n", printf("%f\n", 1.0f), snprintf(line, 5, "%e", 12345.0f));
  for (i = 0; i < COUNT; i++) {
    float v = float_of(values[i]);
    /* With 28 values the index cycles through 3, 10, 17 and 24, so y is -1, 2.5, the smallest
       denormal or infinity. */
    float y = float_of(values[(i * 7 + 3) % COUNT]);
    double whole_part; /* modf takes a double *: on the machine a double is a float */
    float fraction = modf(v, &whole_part);
    float whole = whole_part;
    int e = 0;
    float m = frexp(v, &e);
    printf("%08x fabs %08x floor %08x ceil %08x sqrt %08x\n", values[i], bits_of(fabs(v)),
           bits_of(floor(v)), bits_of(ceil(v)), bits_of(sqrt(v)));
    /* frexp leaves the exponent unspecified for infinities and NaNs, whose exponent bits are all
       ones, so 0 is printed for them. */
    printf("  modf %08x %08x frexp %08x %d ldexp %08x %08x %08x fmod %08x %08x\n",
           bits_of(fraction), bits_of(whole), bits_of(m),
           (values[i] & 0x7F800000u) == 0x7F800000u ? 0 : e, bits_of(ldexp(v, 3)),
           bits_of(ldexp(v, -130)), bits_of(ldexp(v, 200)), bits_of(fmod(v, y)),
           bits_of(fmod(y, v)));
  }
  for (i = 1; i < 200; i += 7) {
    float v = (float)i;
    printf("%d %08x %08x", i, bits_of(sqrt(v)), bits_of(sqrt(v / 1000)));
    printf(" %08x\n", bits_of(fmod(v * 1.37f, 2.3f)));
  }
  for (i = 0; i < TEXTS; i++) {
    char *end;
    float v = strtod(texts[i], &end);
    /* The third field counts the characters strtod used, leading spaces included: 10 for
       123.456e-2x, 1 for 7e, 0 for abc. */
    printf("[%s] %08x %d %08x\n", texts[i], bits_of(v), (int)(end - texts[i]),
           bits_of(atof(texts[i])));
  }
  return 0;
}
