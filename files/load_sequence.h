// The load sequence: the module files the database holds, in a fixed order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "model/record.h"

namespace zce {

class CModuleDatabase;
struct ConversionContext;

struct CollectionInfo {
  const char* file_name;
  const RecordListBase* list;  // null when absent
};

// How many files are loaded side by side: up to threads at once (the
// calling thread one of them), what they read at once (a token-stream file
// whole, another a window) within bytes, one larger on its own alone; 0: no
// limit. The database and its failures are the same with any of them.
struct LoadJobs {
  unsigned threads = 1;
  uint64_t bytes = 0;
};

// How much of the records a load reads and keeps.
enum class LoadDepth {
  // Names, and whole the files the database holds whole (the items, which
  // the item listing prints).
  kWhole,
  // Names only, the items too: for the writers, which read each file again
  // themselves and report its damaged records.
  kNamesOnly,
  // As kWhole, and the files otherwise loaded names-only read whole, each
  // record checked and its operation blocks too (none kept), so that a
  // damaged record fails the load as it fails decompile.
  kChecked,
};

// Empties the database and loads folder into it; true when all 23
// collections are present and complete.
bool LoadModule(CModuleDatabase& database, const ConversionContext& context, const std::filesystem::path& folder,
                LoadDepth depth = LoadDepth::kWhole, const LoadJobs& jobs = {});

// The 23 collections in load order.
std::vector<CollectionInfo> Collections(const CModuleDatabase& database);

}  // namespace zce
