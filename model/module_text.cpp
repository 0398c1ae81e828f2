#include "model/module_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "model/line_ends.h"
#include "model/platform.h"

namespace zce {

namespace {

// Why path cannot be opened as a regular file, in the system's words; empty
// when it can be.
std::string NotARegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found) return std::strerror(ENOENT);
  if (ec) return ec.message();
  if (status.type() == std::filesystem::file_type::directory) return std::strerror(EISDIR);
  if (status.type() != std::filesystem::file_type::regular) return "not a regular file";
  return {};
}

}  // namespace

bool OpenModuleStream(const std::filesystem::path& path, std::string_view header, LoadFailure& failure,
                      std::ifstream& in, uint64_t& size) {
  auto fail = [&](LoadFailure::Kind kind, std::string system_reason = {}) {
    failure.kind = kind;
    failure.file = PathToUtf8(path.filename());
    failure.system_reason = std::move(system_reason);
    return false;
  };
  // Only regular files: a folder, device or pipe of the name would not read
  // as a file, or would block.
  if (std::string why = NotARegularFile(path); !why.empty()) return fail(LoadFailure::Kind::kCannotOpen, why);
  errno = 0;
  in.open(path, std::ios::binary);
  if (!in) return fail(LoadFailure::Kind::kCannotOpen, errno ? std::strerror(errno) : "");
  in.seekg(0, std::ios::end);
  std::streamoff length = in.tellg();
  if (length < 0) return fail(LoadFailure::Kind::kShortRead, errno ? std::strerror(errno) : "");
  in.seekg(0, std::ios::beg);
  // The header word first: a huge file of another kind is not read whole to
  // find it is not this one.
  if (!header.empty()) {
    std::string first(header.size(), '\0');
    in.read(first.data(), static_cast<std::streamsize>(first.size()));
    if (in.gcount() != static_cast<std::streamsize>(first.size()) || first != header) {
      return fail(LoadFailure::Kind::kWrongHeader);
    }
    in.seekg(0, std::ios::beg);
  }
  if (static_cast<uint64_t>(length) > kMaxModuleFileSize) return fail(LoadFailure::Kind::kTooLarge);
  size = static_cast<uint64_t>(length);
  return true;
}

namespace {

std::optional<std::string> ReadModuleTextOf(const std::filesystem::path& path, std::string_view header,
                                            LoadFailure& failure) {
  auto fail = [&](LoadFailure::Kind kind, std::string system_reason = {}) -> std::optional<std::string> {
    failure.kind = kind;
    failure.file = PathToUtf8(path.filename());
    failure.system_reason = std::move(system_reason);
    return std::nullopt;
  };
  std::ifstream in;
  uint64_t length = 0;
  if (!OpenModuleStream(path, header, failure, in, length)) return std::nullopt;
  std::string text(static_cast<size_t>(length), '\0');
  errno = 0;
  in.read(text.data(), static_cast<std::streamsize>(length));
  if (in.gcount() != static_cast<std::streamsize>(length)) return fail(LoadFailure::Kind::kShortRead, errno ? std::strerror(errno) : "");
  // The game reads no further than a zero byte: whatever follows one would
  // be lost without a word.
  if (size_t zero = text.find('\0'); zero != std::string::npos) {
    failure.kind = LoadFailure::Kind::kZeroByte;
    failure.file = PathToUtf8(path.filename());
    failure.line = static_cast<int32_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(zero), '\n')) + 1;
    return std::nullopt;
  }
  NormalizeLineEnds(text);
  return text;
}

void Report(const LoadFailure& failure, LoadFailure* wanted) {
  if (wanted) *wanted = failure;
}

}  // namespace

std::optional<std::string> ReadModuleText(const std::filesystem::path& path, LoadFailure* failure,
                                          std::string_view header) {
  LoadFailure why;
  std::optional<std::string> text = ReadModuleTextOf(path, header, why);
  if (!text) Report(why, failure);
  return text;
}

}  // namespace zce
