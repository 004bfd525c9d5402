/* string_sink.c - the sink of sprintf and snprintf: a string with room for a number of bytes. */

#include "format.h"

void _string_sink(int c, void *state) {
  struct _StringSink *sink = (struct _StringSink *)state;
  if (sink->left > 1) {
    *sink->next++ = (char)c;
    sink->left--;
  }
}
