// Load memory: what each collection of the database holds once a module is
// loaded (heap bytes freed when it is dropped), the heap in use after the
// load, the peak and final resident size. glibc only (mallinfo2).
//
// Usage: zce_load_memory MODULE_DIR [THREADS] (default 1: one file after another)
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "files/load_sequence.h"
#include "model/context.h"
#include "model/database.h"
#include "model/platform.h"

using namespace zce;

namespace {

// Counts bytes in allocated blocks and not freed memory the allocator still keeps, so dropping a
// collection lowers the figure even when no page goes back to the system.
double HeapMb() { return static_cast<double>(mallinfo2().uordblks) / 1e6; }

// The second number of statm is the resident size in pages, so it is multiplied by the page size:
// 25,600 pages of 4,096 bytes give 104.9 MB. The result is 0 when the file cannot be opened or
// parsed.
double ResidentMb() {
  unsigned long long size = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%llu %llu", &size, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE))) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  StartProcess(argc, argv);  // as zce does
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: zce_load_memory MODULE_DIR [THREADS]\n");
    return 2;
  }
  LoadJobs jobs;
  // atoi gives 0 for text that is no number, so "abc" and "-4" both end as 1 thread.
  if (argc == 3) jobs.threads = static_cast<unsigned>(std::max(1, std::atoi(argv[2])));
  const double before = HeapMb();
  CModuleDatabase database;
  const auto start = std::chrono::steady_clock::now();
  LoadModule(database, ConversionContext{}, argv[1], LoadDepth::kNamesOnly, jobs);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double loaded = HeapMb();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double resident = ResidentMb();
  // Hands free heap pages back to the system. The resident size above has to be read before this,
  // and the ResidentMb call inside the printf gives the size after it.
  malloc_trim(0);
  std::printf("load %.3f s, heap %.1f MB, peak resident %.1f MB, resident %.1f MB (%.1f MB trimmed)\n", seconds,
              loaded - before, static_cast<double>(usage.ru_maxrss) / 1e3, resident, ResidentMb());
  std::printf("%-24s %8s %8s %8s\n", "collection", "records", "MB", "B/record");
  // Carries the heap figure from one expansion of COLLECTION to the next, so each row shows only
  // what its own reset freed. With last at 120 MB, 90 MB after the reset and 10,000 records, the
  // row reads 30.00 MB and 3000 bytes a record. The count is taken before the reset, which
  // destroys the collection.
  double last = loaded;
#define COLLECTION(member, type)                                                                             \
  {                                                                                                          \
    const size_t n = database.member ? database.member->size() : 0;                                          \
    database.member.reset();                                                                                 \
    const double now = HeapMb();                                                                             \
    std::printf("%-24s %8zu %8.2f %8.0f\n", #member, n, last - now, n ? (last - now) * 1e6 / double(n) : 0.0); \
    last = now;                                                                                              \
  }
#include "model/tables/collections.def"
#undef COLLECTION
  // What stays above the baseline once the listed collections are gone. The rows and this line add
  // up to the heap figure printed first, apart from rounding.
  std::printf("%-24s %8s %8.2f\n", "rest", "", last - before);
  return 0;
}
