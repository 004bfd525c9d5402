/* scan.c - the scanf family's reader. See scan.h. */

#include <ctype.h>
#include <stdio.h>
#include "scan.h"

/* The value of digit c in base, or -1. */
static int digit_value(int c, int base) {
  int v;
  if (c >= '0' && c <= '9') {
    v = c - '0';
  } else if (c >= 'a' && c <= 'z') {
    v = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'Z') {
    v = c - 'A' + 10;
  } else {
    return -1;
  }
  return v < base ? v : -1;
}

/* Stores value through the next pointer of ap, as wide as size says (-2 char, -1 short,
   0 int, 1 long). */
static void store_integer(va_list *ap, int size, unsigned long value) {
  if (size == -2) {
    *va_arg(*ap, char *) = (char)value;
  } else if (size == -1) {
    *va_arg(*ap, short *) = (short)value;
  } else if (size == 1) {
    *va_arg(*ap, long *) = (long)value;
  } else {
    *va_arg(*ap, int *) = (int)value;
  }
}

int _scan(struct _ScanSource *source, const char *fmt, va_list ap) {
  int stored = 0;
  int consumed = 0; /* characters taken, for %n */
  int c;
  int ended = 0;    /* the input ended before a conversion was done */
  while (*fmt) {
    int skip = 0, width = 0, size = 0, conversion;
    if (isspace((unsigned char)*fmt)) {
      while (isspace((unsigned char)*fmt)) fmt++;
      while ((c = source->get(source->state)) != EOF && isspace(c)) consumed++;
      /* The first character that is not a space belongs to what follows in the format. The end of
         input is no failure here, since white space in the format also matches nothing. */
      if (c != EOF) source->unget(c, source->state);
      continue;
    }
    if (*fmt != '%' || fmt[1] == '%') {
      int want = (unsigned char)*fmt;
      fmt += *fmt == '%' ? 2 : 1;
      if (want == '%') {
        while ((c = source->get(source->state)) != EOF && isspace(c)) consumed++;
      } else {
        c = source->get(source->state);
      }
      if (c != want) {
        if (c != EOF) source->unget(c, source->state);
        /* Only the end of input can make the result EOF; a plain mismatch returns the count so
           far. */
        ended = c == EOF;
        break;
      }
      consumed++;
      continue;
    }
    fmt++;
    if (*fmt == '*') {
      skip = 1;
      fmt++;
    }
    while (*fmt >= '0' && *fmt <= '9') width = width * 10 + (*fmt++ - '0');
    if (*fmt == 'h') {
      size = -1;
      if (*++fmt == 'h') {
        size = -2;
        fmt++;
      }
    } else if (*fmt == 'l') {
      size = 1;
      fmt++;
    }
    conversion = (unsigned char)*fmt;
    if (conversion == 0) break;
    fmt++;
    if (conversion == 'n') {
      if (!skip) store_integer(&ap, size, (unsigned long)consumed);
      continue;
    }
    /* %c takes white space as data; the conversions that read input otherwise skip it first. */
    if (conversion != 'c') {
      while ((c = source->get(source->state)) != EOF && isspace(c)) consumed++;
      if (c == EOF) {
        ended = 1;
        break;
      }
      /* Given back so that the conversion reads it itself and counts it against its width. */
      source->unget(c, source->state);
    }
    if (conversion == 'c' || conversion == 's') {
      char *out = skip ? 0 : va_arg(ap, char *);
      int n = 0;
      /* Without a width %c takes one character; %s gets -1, which n never reaches, so only white
         space or the end of input stops it. */
      if (width == 0) width = conversion == 'c' ? 1 : -1;
      while (n != width && (c = source->get(source->state)) != EOF) {
        if (conversion == 's' && isspace(c)) {
          source->unget(c, source->state);
          break;
        }
        if (out) *out++ = (char)c;
        n++;
      }
      consumed += n;
      if (n == 0) {
        ended = 1;
        break;
      }
      if (conversion == 'c' && n != width) break;
      /* Only %s ends its text with a 0, so its buffer needs one byte more than the width. */
      if (out && conversion == 's') *out = 0;
      if (!skip) stored++;
      continue;
    }
    if (conversion == 'd' || conversion == 'i' || conversion == 'u' || conversion == 'x' ||
        conversion == 'X' || conversion == 'o') {
      int base = conversion == 'o' ? 8 : conversion == 'x' || conversion == 'X' ? 16 : 10;
      int negative = 0, digits = 0, n = 0, v;
      unsigned long value = 0;
      if (width == 0) width = -1;
      c = source->get(source->state);
      if ((c == '-' || c == '+') && n != width) {
        negative = c == '-';
        n++;
        /* -2 stands for a character not read because the width is used up. It is no digit, so the
           loop below ends: %3d on 12345 takes 123 and leaves 45 unread. */
        c = n != width ? source->get(source->state) : -2;
      }
      if (c == '0' && n != width && (base == 16 || conversion == 'i')) {
        /* a 0x prefix, or octal for %i */
        n++;
        /* The 0 is already a digit, so a lone 0 is a number; 017 under %i goes on in base 8 and
           gives 15. */
        digits = 1;
        c = n != width ? source->get(source->state) : -2;
        if ((c == 'x' || c == 'X') && n != width) {
          base = 16;
          n++;
          /* After 0x the 0 no longer counts: a hexadecimal digit must follow, or the conversion
             fails with both characters taken. */
          digits = 0;
          c = n != width ? source->get(source->state) : -2;
        } else if (conversion == 'i') {
          base = 8;
        }
      } else if (conversion == 'i') {
        base = 10;
      }
      while ((v = digit_value(c, base)) >= 0) {
        value = value * (unsigned long)base + (unsigned long)v;
        digits++;
        n++;
        c = n != width ? source->get(source->state) : -2;
      }
      if (c >= 0) source->unget(c, source->state); /* -2: the width ended the number */
      consumed += n;
      if (digits == 0) break;
      /* Unsigned negation leaves the right low bits for each width of store: 5 becomes -5 as a
         char or as a long. */
      if (negative) value = 0UL - value;
      if (!skip) {
        store_integer(&ap, size, value);
        stored++;
      }
      continue;
    }
    break; /* a conversion this reader does not know */
  }
  /* Skipped conversions and %n do not count as stored, so %*d %d on the input 5 gives EOF. */
  return ended && stored == 0 ? EOF : stored;
}
