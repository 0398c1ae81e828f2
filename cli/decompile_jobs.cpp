#include "cli/decompile_jobs.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include "cli/release_memory.h"
#include "files/module_files.h"
#include "model/database.h"

namespace zce::cli {
namespace {

constexpr uint64_t kFixedAllowance = 50'000'000;

}  // namespace

unsigned DefaultJobs() {
#ifdef __linux__
  // The cores this process may run on, which taskset or a container can limit.
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// The peak the process must stay within: 3 times the largest module file
// plus a fixed allowance.
uint64_t MemoryBound(const std::filesystem::path& folder) {
  uint64_t largest = 0;
  for (const ModuleFile& file : ModuleFiles()) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(folder / file.text_file, ec);
    if (!ec) largest = std::max<uint64_t>(largest, size);
  }
  return 3 * largest + kFixedAllowance;
}

// What the bound leaves beside what the process holds now, less a sixth in
// reserve (the figures are estimates, and each thread holds a little of its
// own); 1 without a figure for what is held, so that the largest runs alone.
uint64_t SpareBytes(const std::filesystem::path& folder) {
  const uint64_t bound = MemoryBound(folder);
  const uint64_t resident = ResidentBytes();
  const uint64_t spare = bound - std::min(bound, resident);
  return resident == 0 ? 1 : std::max<uint64_t>(1, spare - spare / 6);
}

}  // namespace

LoadJobs LoadJobsFor(const std::filesystem::path& folder, unsigned threads) {
  LoadJobs jobs;
  // Each thread leaves a heap of its own that the writers' trims then walk:
  // past 3 that costs more than the thread saves.
  jobs.threads = std::min(threads, 3u);
  jobs.bytes = SpareBytes(folder);
#ifdef _WIN32
  jobs.threads = 1;  // as the writers
#endif
  return jobs;
}

DecompileJobs JobsFor(const CModuleDatabase& database, unsigned threads) {
  DecompileJobs jobs;
  jobs.threads = threads;
  jobs.writer_bytes = SpareBytes(database.folder);
  // Each thread's heap keeps what its writers freed until it is trimmed,
  // while the next writers start beside the others: trimmed once the
  // process holds half its bound (a trim walks every heap, and stalls the
  // writers' allocations while it does).
  jobs.writer_ended = [trim_above = MemoryBound(database.folder) / 2] { ReleaseFreedMemory(trim_above); };
#ifdef _WIN32
  // The MinGW runtime's thread-local objects crash as pool threads end.
  jobs.threads = 1;
#endif
  return jobs;
}

}  // namespace zce::cli
