#include "cli/release_memory.h"

#include <cstdio>

#ifndef _WIN32
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zce::cli {

uint64_t ResidentBytes() {
#ifndef _WIN32
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  unsigned long long size = 0, resident = 0;
  const bool read = std::fscanf(statm, "%llu %llu", &size, &resident) == 2;
  std::fclose(statm);
  const long page = sysconf(_SC_PAGESIZE);
  return read && page > 0 ? resident * static_cast<uint64_t>(page) : 0;
#else
  return 0;
#endif
}

void ReleaseFreedMemory(uint64_t trim_above) {
#ifdef __GLIBC__
  // The process's size is cheap to read; asking the heap what lies free
  // (mallinfo2) walks every arena and stalls the writers' allocations.
  if (ResidentBytes() > trim_above) malloc_trim(0);
#else
  (void)trim_above;
#endif
}

}  // namespace zce::cli
