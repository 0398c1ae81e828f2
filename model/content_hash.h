// A fast 64-bit hash of a byte stream, the same however the stream is cut
// into pieces. Stored in the output folders' written-files record, so its
// value must never change between versions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>

namespace zce {

class ContentHash {
 public:
  void Feed(std::string_view bytes);
  uint64_t Value() const;
  uint64_t size() const { return size_; }

 private:
  void Mix(uint64_t word) {
    state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
    state_ ^= state_ >> 29;
  }
  uint64_t state_ = 0x243F6A8885A308D3ull;
  uint64_t size_ = 0;
  unsigned char carry_[8] = {};
  size_t carried_ = 0;
};

// The hash and size of a file's bytes; nothing when it cannot be read.
std::optional<ContentHash> HashFile(const std::filesystem::path& path);
// Feeds hash what is left to read of file; false on a read error.
bool FeedRest(ContentHash& hash, std::FILE* file);

}  // namespace zce
