// Handing freed heap memory back to the system between writers.
#pragma once

#include <cstdint>

namespace zce::cli {

// Resident bytes of this process; 0 when the system does not say.
uint64_t ResidentBytes();

// Returns the heap's free pages to the system once the process holds more
// than trim_above bytes: below that a trim is not worth the pages the next
// writer faults back in.
void ReleaseFreedMemory(uint64_t trim_above);

}  // namespace zce::cli
