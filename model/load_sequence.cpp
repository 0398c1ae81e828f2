#include "model/database.h"

namespace zce {

// Filled in as the loaders land.
bool CModuleDatabase::Load(const std::filesystem::path& new_folder) {
  Clear();
  folder = new_folder;
  return false;
}

}  // namespace zce
