// Handing freed heap memory back to the system between writers.
#pragma once

namespace zce::cli {

// Returns the heap's free pages to the system when enough lie free to
// matter: trimming costs time, and the next writer faults its pages back in.
void ReleaseFreedMemory();

}  // namespace zce::cli
