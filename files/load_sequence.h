// The load sequence: the module files the database holds, in a fixed order.
#pragma once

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

// Empties the database and loads folder into it; true when all 23
// collections are present and complete. check_records: the files loaded
// names-only are read whole, each record checked and its operation blocks
// too (none kept), so that a damaged record fails the load as it fails
// decompile.
bool LoadModule(CModuleDatabase& database, const ConversionContext& context, const std::filesystem::path& folder,
                bool check_records = false);

// The 23 collections in load order.
std::vector<CollectionInfo> Collections(const CModuleDatabase& database);

}  // namespace zce
