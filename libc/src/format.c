/* format.c - the conversions of the printf family: %d %i %u %o %x %X %c %s %p %% with the
   flags - + space 0 #, a width and a precision (either may be *), and the lengths hh h l;
   %f %e %g (and %F %E %G) go to format_float.c. */

#include <stdarg.h>
#include "format.h"

#define FLAG_LEFT 1
#define FLAG_PLUS 2
#define FLAG_SPACE 4
#define FLAG_ZERO 8
#define FLAG_ALT 16

/* Sends count copies of c to the sink. */
static void pad(_FormatSink sink, void *state, int c, int count) {
  while (count-- > 0) sink(c, state);
}

/* Writes the digits of u in base (8, 10 or 16) backwards from end; returns where they start. */
static char *digits(char *end, unsigned long u, int base, int upper) {
  const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  while (u != 0) {
    if (base == 10) {
      *--end = set[u % 10];
      u /= 10;
    } else if (base == 16) {
      *--end = set[u & 15];
      u >>= 4;
    } else {
      *--end = set[u & 7];
      u >>= 3;
    }
  }
  return end;
}

/* Writes one number: sign or prefix, zeros up to the precision, and padding to the width.
   precision < 0 means none was given. */
static int number(_FormatSink sink, void *state, unsigned long u, int negative, int base,
                  int upper, int flags, int width, int precision) {
  char buffer[12];
  char *end = buffer + sizeof buffer;
  char *start = digits(end, u, base, upper);
  const char *prefix = "";
  int count = end - start;
  int zeros = 0;
  int prefix_length;
  int total;

  if (negative)
    prefix = "-";
  else if (flags & FLAG_PLUS)
    prefix = "+";
  else if (flags & FLAG_SPACE)
    prefix = " ";
  if (base == 16 && (flags & FLAG_ALT) && u != 0) prefix = upper ? "0X" : "0x";
  if (precision < 0) {
    precision = 1;
    if ((flags & (FLAG_ZERO | FLAG_LEFT)) == FLAG_ZERO) {
      prefix_length = prefix[0] == 0 ? 0 : (prefix[1] == 0 ? 1 : 2);
      if (width - prefix_length > precision) precision = width - prefix_length;
    }
  }
  if (precision > count) zeros = precision - count;
  if (base == 8 && (flags & FLAG_ALT) && zeros == 0 && (count == 0 || *start != '0')) zeros = 1;
  prefix_length = prefix[0] == 0 ? 0 : (prefix[1] == 0 ? 1 : 2);
  total = prefix_length + zeros + count;
  if (!(flags & FLAG_LEFT)) pad(sink, state, ' ', width - total);
  while (*prefix) sink(*prefix++, state);
  pad(sink, state, '0', zeros);
  while (start < end) sink(*start++, state);
  if (flags & FLAG_LEFT) pad(sink, state, ' ', width - total);
  return total > width ? total : width;
}

/* Writes length bytes of s padded to the width. */
static int text(_FormatSink sink, void *state, const char *s, int length, int flags, int width) {
  int i;
  if (!(flags & FLAG_LEFT)) pad(sink, state, ' ', width - length);
  for (i = 0; i < length; i++) sink(s[i], state);
  if (flags & FLAG_LEFT) pad(sink, state, ' ', width - length);
  return length > width ? length : width;
}

int _format(_FormatSink sink, void *state, const char *fmt, va_list ap) {
  int written = 0;

  while (*fmt) {
    int flags = 0;
    int width = 0;
    int precision = -1;
    int length = 0; /* -2 hh, -1 h, 0 int, 1 l */
    int c;

    if (*fmt != '%') {
      sink(*fmt++, state);
      written++;
      continue;
    }
    fmt++;
    for (;; fmt++) {
      if (*fmt == '-')
        flags |= FLAG_LEFT;
      else if (*fmt == '+')
        flags |= FLAG_PLUS;
      else if (*fmt == ' ')
        flags |= FLAG_SPACE;
      else if (*fmt == '0')
        flags |= FLAG_ZERO;
      else if (*fmt == '#')
        flags |= FLAG_ALT;
      else
        break;
    }
    if (*fmt == '*') {
      width = va_arg(ap, int);
      if (width < 0) {
        flags |= FLAG_LEFT;
        width = -width;
      }
      fmt++;
    } else {
      while (*fmt >= '0' && *fmt <= '9') width = width * 10 + (*fmt++ - '0');
    }
    if (*fmt == '.') {
      fmt++;
      precision = 0;
      if (*fmt == '*') {
        precision = va_arg(ap, int);
        if (precision < 0) precision = -1;
        fmt++;
      } else {
        while (*fmt >= '0' && *fmt <= '9') precision = precision * 10 + (*fmt++ - '0');
      }
    }
    for (;; fmt++) {
      if (*fmt == 'h')
        length--;
      else if (*fmt == 'l')
        length = 1;
      else if (*fmt != 'z' && *fmt != 't' && *fmt != 'j' && *fmt != 'L')
        break;
    }
    c = *fmt;
    if (c == 0) break;
    fmt++;
    if (c == 'd' || c == 'i') {
      long v = va_arg(ap, long);
      unsigned long u;
      if (length == -1)
        v = (short)v;
      else if (length <= -2)
        v = (signed char)v;
      u = v < 0 ? 0UL - (unsigned long)v : (unsigned long)v;
      written += number(sink, state, u, v < 0, 10, 0, flags, width, precision);
    } else if (c == 'u' || c == 'x' || c == 'X' || c == 'o') {
      unsigned long u = va_arg(ap, unsigned long);
      int base = c == 'u' ? 10 : (c == 'o' ? 8 : 16);
      if (length == -1)
        u = (unsigned short)u;
      else if (length <= -2)
        u = (unsigned char)u;
      flags &= ~(FLAG_PLUS | FLAG_SPACE);
      written += number(sink, state, u, 0, base, c == 'X', flags, width, precision);
    } else if (c == 'p') {
      void *p = va_arg(ap, void *);
      if (p == 0) {
        written += text(sink, state, "(nil)", 5, flags, width);
      } else {
        flags = (flags & ~(FLAG_PLUS | FLAG_SPACE)) | FLAG_ALT;
        written += number(sink, state, (unsigned long)p, 0, 16, 0, flags, width, precision);
      }
    } else if (c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G') {
      /* double is float here: its 4 bytes are read as they stand, with no float operator. */
      unsigned bits = va_arg(ap, unsigned);
      written += _format_float(sink, state, bits, c, flags, width, precision);
    } else if (c == 'c') {
      char ch = (char)va_arg(ap, int);
      written += text(sink, state, &ch, 1, flags, width);
    } else if (c == 's') {
      const char *s = va_arg(ap, const char *);
      int n = 0;
      if (s == 0) s = "(null)";
      while ((precision < 0 || n < precision) && s[n]) n++;
      written += text(sink, state, s, n, flags, width);
    } else {
      /* %% and any conversion this formatter does not know are written as they stand. */
      if (c != '%') {
        sink('%', state);
        written++;
      }
      sink(c, state);
      written++;
    }
  }
  return written;
}
