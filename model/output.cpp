#include "model/output.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <random>

#include "model/codepage.h"
#include "model/platform.h"
#include "model/state.h"

namespace zce {

OutputFile::OutputFile(std::filesystem::path target)
    : target_(std::move(target)), python_source_(target_.extension() == ".py") {
  // The leading dot keeps a left-over temporary file out of module_*.py globs.
  static std::atomic<unsigned> counter{std::random_device{}()};
  int error = 0;
  for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
    std::filesystem::path name(".");
    name += target_.filename();
    name += ".tmp-" + std::to_string(counter++);
    temp_ = target_.parent_path() / name;
    errno = 0;
    file_ = CreateNewFile(temp_);
    error = errno;
    if (!file_ && error != EEXIST) break;  // only a taken name is worth another try
  }
  if (file_) {
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
  } else {
    Fail("could not be created", std::strerror(error ? error : EEXIST));
  }
}

void OutputFile::Fail(const char* what, const std::string& system_reason) {
  failure_ = PathToUtf8(target_.filename()) + ": " + what + ": " + system_reason;
  Process().file_failure = failure_;
}

void OutputFile::WriteFailed() {
  if (!failed_) write_errno_ = errno;
  failed_ = true;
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
  if (python_source_) scan_.Feed(text);
  if (file_ && !text.empty() && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) WriteFailed();
  return *this;
}

OutputFile& OutputFile::put(char c) {
  if (python_source_) scan_.Feed(std::string_view(&c, 1));
  if (file_ && std::fputc(c, file_) == EOF) WriteFailed();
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
    WriteFailed();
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

// The declaration has to come first, so the text written so far moves to a
// second temporary file behind it; plain ASCII files are left alone.
bool OutputFile::PrependCodingLine() {
  if (!python_source_ || !scan_.non_ascii()) return true;
  const std::string coding = CodingLine(scan_, CodePage());
  if (coding.empty()) {
    Process().undeclared_coding.push_back(PathToUtf8(target_.filename()));
    return true;
  }
  std::filesystem::path body = temp_;
  body += ".body";
  std::error_code ec;
  std::filesystem::rename(temp_, body, ec);
  if (ec) return false;
  std::FILE* in = OpenForReading(body);
  std::FILE* out = in ? CreateNewFile(temp_) : nullptr;
  bool ok = out && std::fwrite(coding.data(), 1, coding.size(), out) == coding.size();
  char buffer[1 << 16];
  while (ok) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, in);
    if (n == 0) break;
    ok = std::fwrite(buffer, 1, n, out) == n;
  }
  ok = ok && !std::ferror(in);
  if (in) std::fclose(in);
  if (out) ok = std::fclose(out) == 0 && ok;
  std::filesystem::remove(body, ec);
  return ok;
}

bool OutputFile::Commit() {
  if (!file_) return false;
  errno = 0;
  bool ok = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
  int error = failed_ ? write_errno_ : errno;
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  file_ = nullptr;
  std::error_code ec;
  if (!ok) {
    Fail("could not be written", error ? std::strerror(error) : "write error");
  } else if (errno = 0; !PrependCodingLine()) {
    ok = false;
    Fail("could not be written", errno ? std::strerror(errno) : "write error");
  } else {
    const std::error_code replaced = ReplaceWith(temp_, target_);
    ok = !replaced;
    if (!ok) Fail("could not be written", replaced.message());
  }
  if (!ok) std::filesystem::remove(temp_, ec);
  return ok;
}

}  // namespace zce
