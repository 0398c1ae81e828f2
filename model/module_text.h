// Module text read from disk, with the checks every loader makes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "model/load_failure.h"

namespace zce {

// Files above this size are refused rather than cut.
inline constexpr uint64_t kMaxModuleFileSize = 1ull << 30;

// Reads the whole file as bytes, once it begins with header (when given); a
// zero byte fails it. Bare line feeds and bare carriage returns become
// "\r\n", so that files with any of the three line ends read alike.
std::optional<std::string> ReadModuleText(const std::filesystem::path& path, LoadFailure* failure,
                                          std::string_view header = {});
// Opens the file for reading, with ReadModuleText's checks short of reading
// it; size: its length in bytes.
bool OpenModuleStream(const std::filesystem::path& path, std::string_view header, LoadFailure& failure,
                      std::ifstream& in, uint64_t& size);

}  // namespace zce
