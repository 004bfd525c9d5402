/* files.c - the three streams. */

#include <stdio.h>

FILE _files[3] = {{0}, {1}, {2}};
