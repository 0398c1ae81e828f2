// How many writers decompile-all runs side by side, and how much of the
// module they may hold at once.
#pragma once

#include <filesystem>

#include "files/driver.h"
#include "files/load_sequence.h"

namespace zce {
class CModuleDatabase;
}

namespace zce::cli {

// The number of cores this process may use, at least 1.
unsigned DefaultJobs();

// The load of the module in folder before a decompile: up to 3 of threads,
// what the loads read at once bounded as the writers are.
LoadJobs LoadJobsFor(const std::filesystem::path& folder, unsigned threads);

// threads writers, with what they hold at once bounded so that peak memory
// stays within 3 times the largest module file plus 50 MB: what the process
// holds now is taken off that, and each writer is counted by WriterMemory.
DecompileJobs JobsFor(const CModuleDatabase& database, unsigned threads);

}  // namespace zce::cli
