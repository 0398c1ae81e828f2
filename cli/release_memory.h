// Handing freed heap memory back to the system between writers.
#pragma once

#include <cstddef>

namespace zce::cli {

// Returns the heap's free pages to the system when at least worth_trimming
// bytes lie free: trimming costs time, and the next writer faults its pages
// back in.
void ReleaseFreedMemory(size_t worth_trimming = size_t{16} << 20);

}  // namespace zce::cli
