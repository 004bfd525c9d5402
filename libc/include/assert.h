/* assert.h - assert(e): when e is false, a message with the expression, the file and the
   line goes to stderr (the serial port) and the program aborts. NDEBUG turns it off. */
#undef assert
#ifdef NDEBUG
#define assert(e) ((void)0)
#else
void __assert_fail(const char *expression, const char *file, int line);
#define assert(e) ((e) ? (void)0 : __assert_fail(#e, __FILE__, __LINE__))
#endif
