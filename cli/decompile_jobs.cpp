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

DecompileJobs JobsFor(const CModuleDatabase& database, unsigned threads) {
  DecompileJobs jobs;
  jobs.threads = threads;
  uint64_t largest = 0;
  for (const ModuleFile& file : ModuleFiles()) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(database.FilePath(file.text_file), ec);
    if (!ec) largest = std::max<uint64_t>(largest, size);
  }
  const uint64_t bound = 3 * largest + kFixedAllowance;
  const uint64_t resident = ResidentBytes();
  // Without a figure for what is held, the largest file's writer alone. The
  // writers' figures are estimates, and each thread holds a little of its
  // own: a sixth is kept in reserve.
  const uint64_t spare = bound - std::min(bound, resident);
  jobs.writer_bytes = resident == 0 ? 1 : std::max<uint64_t>(1, spare - spare / 6);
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
