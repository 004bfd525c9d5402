// check.h - checks of the program's own invariants that cost too much to keep in a release.

#pragma once

#include <cstdio>
#include <cstdlib>

namespace veltrix {

// Note [checked builds]
// VELTRIX_CHECK(condition) stops the program with the condition, file and line on standard
// error when the condition is false. It is on in builds without NDEBUG and in builds made with
// VELTRIX_CHECKS defined (the test and sanitizer builds), and compiles to nothing otherwise,
// so a check may sit in the innermost loops.

[[noreturn]] inline void CheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "veltrix: internal check failed: %s at %s:%d\n", condition, file, line);
  std::abort();
}

}  // namespace veltrix

#if defined(VELTRIX_CHECKS) || !defined(NDEBUG)
#define VELTRIX_CHECKS_ON 1
#define VELTRIX_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::veltrix::CheckFailed(#condition, __FILE__, __LINE__))
#else
#define VELTRIX_CHECKS_ON 0
// The condition is not evaluated, but what it names counts as used.
#define VELTRIX_CHECK(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
