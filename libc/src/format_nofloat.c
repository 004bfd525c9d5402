/* format_nofloat.c - the float conversions of the printf family for a program without float
   operators: such a program has no float value to print, so it writes nothing. The assembler
   takes this file in place of format_float.c for it. */

#include "format.h"

int _format_float(_FormatSink sink, void *state, unsigned bits, int conversion, int flags,
                  int width, int precision) {
  (void)sink;
  (void)state;
  (void)bits;
  (void)conversion;
  (void)flags;
  (void)width;
  (void)precision;
  return 0;
}
