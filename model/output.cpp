#include "model/output.h"

#include "model/platform.h"

#include <cstdarg>
#include <atomic>
#include <random>

namespace zce {

OutputFile::OutputFile(std::filesystem::path target) : target_(std::move(target)) {
  // The leading dot keeps a left-over temporary file out of module_*.py globs.
  static std::atomic<unsigned> counter{std::random_device{}()};
  for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
    std::filesystem::path name(".");
    name += target_.filename();
    name += ".tmp-" + std::to_string(counter++);
    temp_ = target_.parent_path() / name;
    file_ = CreateNewFile(temp_);
  }
  if (file_) std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
}

OutputFile& OutputFile::put(std::string_view text) {
  if (file_ && !text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
  return *this;
}

OutputFile& OutputFile::put(char c) {
  if (file_ && std::fputc(c, file_) == EOF) failed_ = true;
  return *this;
}

OutputFile& OutputFile::line(std::string_view text) { return put(text).put("\r\n"); }

OutputFile& OutputFile::putf(const char* format, ...) {
  char small[256];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n < 0) {
    failed_ = true;
  } else if (static_cast<size_t>(n) < sizeof small) {
    put(std::string_view(small, static_cast<size_t>(n)));
  } else {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    big.resize(static_cast<size_t>(n));
    put(big);
  }
  return *this;
}

OutputFile& OutputFile::putInt(int64_t value) { return putf("%lld", static_cast<long long>(value)); }
OutputFile& OutputFile::putUInt(uint64_t value) { return putf("%llu", static_cast<unsigned long long>(value)); }
OutputFile& OutputFile::putFloat(double value) { return putf("%f", value); }
OutputFile& OutputFile::putHex(uint64_t value) { return putf("0x%llX", static_cast<unsigned long long>(value)); }

bool OutputFile::Commit() {
  if (!file_) return false;
  bool ok = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  std::error_code ec;
  if (ok) ok = ReplaceWith(temp_, target_);
  if (!ok) std::filesystem::remove(temp_, ec);
  return ok;
}

}  // namespace zce
