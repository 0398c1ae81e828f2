// The ID files a module-system build writes beside its sources (ID_troops.py
// and so on): one line "trp_player = 0" per record, in record order, with the
// ids spelled as the generated sources spell their references.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zce {

class CModuleDatabase;
struct ConversionContext;

// The 23 file names, in the order they are written.
std::span<const char* const> IdFileNames();

struct IdFileOutcome {
  std::string file;
  std::string why;  // empty when written
};

// Writes every ID file into folder through the output writer, on up to
// threads threads; one outcome each, in IdFileNames() order.
std::vector<IdFileOutcome> WriteIdFiles(const CModuleDatabase& database, ConversionContext& context,
                                        const std::filesystem::path& folder, unsigned threads = 1);

}  // namespace zce
