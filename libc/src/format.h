/* format.h - the formatter that the printf family shares: it turns a format and its arguments
   into characters and hands each to a sink. */
#ifndef _LIBC_FORMAT_H
#define _LIBC_FORMAT_H

#include <stdarg.h>

/* Receives one character of the output; state is the sink's own. */
typedef void (*_FormatSink)(int c, void *state);

/* Formats fmt with the arguments at ap into sink; returns the number of characters made. */
int _format(_FormatSink sink, void *state, const char *fmt, va_list ap);

/* Formats a float given by its bits for the conversion f F e E g G with printf's flags (the
   FLAG_ bits of format.c), width and precision (< 0 for none); returns the characters made. */
int _format_float(_FormatSink sink, void *state, unsigned bits, int conversion, int flags,
                  int width, int precision);

/* The state of a sink that writes into a string of n bytes: what does not fit is counted,
   not written. */
struct _StringSink {
  char *next;
  unsigned left;
};

/* Stores c when it fits, keeping one byte for the terminating zero. */
void _string_sink(int c, void *state);

#endif
