/* errno.c - the error number of the library. */

#include <errno.h>

int errno;
