#include "cli/decompile_jobs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif
#ifdef __linux__
#include <sched.h>
#endif

#include "cli/release_memory.h"
#include "files/module_files.h"
#include "model/database.h"

namespace zce::cli {
namespace {

constexpr uint64_t kFixedAllowance = 50'000'000;

// Resident bytes of this process; 0 when the system does not say.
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

// What the bound leaves beside what the process holds now, less a sixth in
// reserve (the figures are estimates, and each thread holds a little of its
// own); 1 without a figure for what is held, so that the largest runs alone.
uint64_t SpareBytes(const std::filesystem::path& folder) {
  uint64_t largest = 0;
  for (const ModuleFile& file : ModuleFiles()) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(folder / file.text_file, ec);
    if (!ec) largest = std::max<uint64_t>(largest, size);
  }
  const uint64_t bound = 3 * largest + kFixedAllowance;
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
  // Each pool thread's heap keeps what its writers freed until it is
  // trimmed, while the next writers start beside the others.
  jobs.writer_ended = [] { ReleaseFreedMemory(size_t{4} << 20); };
#ifdef _WIN32
  // The MinGW runtime's thread-local objects crash as pool threads end.
  jobs.threads = 1;
#endif
  return jobs;
}

}  // namespace zce::cli
