/* stdarg.h - variable arguments. The caller stores its arguments left to right at rising
   addresses, each in a slot of a whole number of longs, so the next argument follows the
   slot of the last named one. */
#ifndef _STDARG_H
#define _STDARG_H

#ifdef __GNUC__
/* A host compiler that tests the library keeps its own way. */
typedef __builtin_va_list va_list;
#define va_start(ap, last) __builtin_va_start(ap, last)
#define va_arg(ap, type) __builtin_va_arg(ap, type)
#define va_end(ap) __builtin_va_end(ap)
#define va_copy(dst, src) __builtin_va_copy(dst, src)
#else
typedef char *va_list;

#define _VA_SLOT(type) ((sizeof(type) + 3) & ~3U)
#define va_start(ap, last) ((ap) = (char *)&(last) + _VA_SLOT(last))
/* A struct argument is passed as the address of a copy, in one slot; every other type of
   this machine is at most a long. So a type larger than a long is read through the address. A
   struct of four bytes or less cannot be told from a long here and is not taken by va_arg. */
#define va_arg(ap, type)                           \
  (sizeof(type) > 4 ? **(type **)(((ap) += 4) - 4) \
                    : *(type *)(((ap) += _VA_SLOT(type)) - _VA_SLOT(type)))
#define va_end(ap) ((void)0)
#define va_copy(dst, src) ((dst) = (src))
#endif

#endif
