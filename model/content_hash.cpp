/*
 * Hashes the stream as little-endian 8-byte words, whatever the machine's byte order; up to 7
 * bytes left over from one Feed wait in carry_ for the next.
 */
#include "model/content_hash.h"

#include <cstdio>
#include <vector>

#include "model/platform.h"

namespace zce {
namespace {

uint64_t LittleEndianWord(const unsigned char* bytes) {
  uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = (word << 8) | bytes[i];
  return word;
}

}  // namespace

void ContentHash::Feed(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  size_ += n;
  // With 3 bytes carried and 10 fed, 5 complete a word and the other 5 are carried on.
  while (carried_ > 0 && carried_ < 8 && n > 0) {
    carry_[carried_++] = *p++;
    --n;
  }
  if (carried_ == 8) {
    Mix(LittleEndianWord(carry_));
    carried_ = 0;
  }
  for (; n >= 8; p += 8, n -= 8) Mix(LittleEndianWord(p));
  for (; n > 0; --n) carry_[carried_++] = *p++;
}

uint64_t ContentHash::Value() const {
  // Finishes on a copy, so feeding can go on afterwards.
  ContentHash last = *this;
  unsigned char tail[8] = {};
  std::memcpy(tail, carry_, carried_);
  last.Mix(LittleEndianWord(tail));
  // The size tells a zero-padded tail from real zero bytes.
  last.Mix(size_);
  return last.state_;
}

bool FeedRest(ContentHash& hash, std::FILE* file) {
  std::vector<char> chunk(1 << 16);
  size_t n;
  while ((n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) hash.Feed(std::string_view(chunk.data(), n));
  // fread returns 0 at the end and on an error alike.
  return std::ferror(file) == 0;
}

std::optional<ContentHash> HashFile(const std::filesystem::path& path) {
  std::FILE* file = OpenForReading(path);
  if (!file) return std::nullopt;
  ContentHash hash;
  const bool read = FeedRest(hash, file);
  std::fclose(file);
  if (!read) return std::nullopt;
  return hash;
}

}  // namespace zce
