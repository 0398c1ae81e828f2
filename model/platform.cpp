/*
 * Converts UTF-8 text to paths and back through char8_t, whatever the platform's narrow encoding.
 */
#include "model/platform.h"

namespace zce {

std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
  std::u8string text = path.u8string();
  // A u8string does not convert to std::string, so its bytes are copied.
  return std::string(text.begin(), text.end());
}

}  // namespace zce
