#include "cli/release_memory.h"

#include <cstddef>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zce::cli {

void ReleaseFreedMemory() {
#ifdef __GLIBC__
  constexpr size_t kWorthTrimming = size_t{16} << 20;
  if (mallinfo2().fordblks >= kWorthTrimming) malloc_trim(0);
#endif
}

}  // namespace zce::cli
