/* errno.h - the error number that strtol and strtoul set when a value is out of range. */
#ifndef _ERRNO_H
#define _ERRNO_H

extern int errno;

#define EDOM 33
#define ERANGE 34

#endif
