// The load sequence: the module files the database holds, in a fixed order.
#pragma once

#include <filesystem>
#include <vector>

#include "model/record.h"

namespace zce {

class CModuleDatabase;

struct CollectionInfo {
  const char* file_name;
  const RecordListBase* list;  // null when absent
};

// Empties the database and loads folder into it; true when all 23
// collections are present and complete. check_blocks: the files loaded
// names-only whose records hold operation blocks are read whole, and their
// blocks checked (none kept), so that a block that cannot be read fails the
// load as it fails decompile.
bool LoadModule(CModuleDatabase& database, const std::filesystem::path& folder, bool check_blocks = false);

// The 23 collections in load order.
std::vector<CollectionInfo> Collections(const CModuleDatabase& database);

}  // namespace zce
