/*
 * Trims the glibc heap once enough free bytes have gathered; elsewhere it does nothing.
 */
#include "cli/release_memory.h"

#include <cstddef>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zce::cli {

void ReleaseFreedMemory(size_t worth_trimming) {
#ifdef __GLIBC__
  if (mallinfo2().fordblks >= worth_trimming) malloc_trim(0);
#else
  (void)worth_trimming;
#endif
}

}  // namespace zce::cli
