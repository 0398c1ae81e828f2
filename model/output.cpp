#include "model/output.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <cstring>
#include <random>

#ifndef _WIN32
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "model/codepage.h"
#include "model/platform.h"
#include "model/text_out.h"
#include "model/written_files.h"

namespace zce {

namespace {

constexpr size_t kBufferBytes = 1 << 16;

constexpr const char* kChangedWhileCompared = "the file it replaces changed while it was compared";

#ifndef _WIN32
// Temporary files being written, for the signal handler: fixed slots of
// plain bytes, since a handler may not allocate or lock.
constexpr int kSlots = 64;
constexpr size_t kPathBytes = 4096;
char slot_paths[kSlots][kPathBytes];
std::atomic<bool> slot_used[kSlots];   // the handler may remove slot_paths[i]
std::atomic<bool> slot_taken[kSlots];  // a writer owns the slot

// Threads creating or renaming temporary files right now, and whether a
// handler has begun to remove them: it waits for those threads to finish,
// so that no file appears behind its back, and no new one is begun.
std::atomic<int> files_being_made{0};
std::atomic<bool> removing{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void RemoveTemporaries(int signal_number) {
  removing.store(true);
  // Not for ever: the thread being waited for may itself wait for a lock the
  // interrupted thread holds (malloc's, inside fopen), and the process would
  // spin instead of ending. Half a second is long enough for a file to be made.
  for (int waited = 0; files_being_made.load() > 0 && waited < 500; ++waited) {
    timespec pause_time{0, 1'000'000};
    nanosleep(&pause_time, nullptr);
  }
  for (int i = 0; i < kSlots; ++i) {
    if (slot_used[i].load()) unlink(slot_paths[i]);
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void InstallHandlers() {
  static std::atomic<bool> installed{false};
  if (installed.exchange(true)) return;
  // SIGHUP: the terminal closing.
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    // A handler the program set itself is left alone.
    if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      struct sigaction action {};
      action.sa_handler = RemoveTemporaries;
      sigemptyset(&action.sa_mask);
      sigaction(signal_number, &action, nullptr);
    }
  }
}

int Register(const std::filesystem::path& temp) {
  const std::string& text = temp.native();
  if (text.size() >= kPathBytes) return -1;
  InstallHandlers();
  // Taken first, shown to the handler once its path is in place.
  for (int i = 0; i < kSlots; ++i) {
    bool free = false;
    if (!slot_taken[i].compare_exchange_strong(free, true)) continue;
    std::memcpy(slot_paths[i], text.c_str(), text.size() + 1);
    slot_used[i].store(true);
    return i;
  }
  return -1;
}

void Unregister(int slot) {
  if (slot < 0) return;
  slot_used[slot].store(false);
  slot_taken[slot].store(false);
}

// Holds SIGINT, SIGTERM and SIGHUP back while a temporary file is created and
// registered: a signal is delivered as the creating call returns, before the
// handler could know the file.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// While a temporary file is created and registered, or renamed: signals
// held on this thread, and a handler running on another thread waits until
// the section ends. Once a handler runs, no section begins: the thread waits
// for the end of the process.
class MakingFiles {
 public:
  MakingFiles() {
    files_being_made.fetch_add(1);
    if (removing.load()) {
      files_being_made.fetch_sub(1);
      for (;;) pause();
    }
  }
  ~MakingFiles() { files_being_made.fetch_sub(1); }
  MakingFiles(const MakingFiles&) = delete;
  MakingFiles& operator=(const MakingFiles&) = delete;

 private:
  SignalsHeld held_;  // first: a handler on this thread would wait for itself
};

void SyncFolder(const std::filesystem::path& folder) {
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The replaced file's permission bits carry over to the new one, never its
// setuid, setgid or sticky bit; a link is replaced, not what it points at,
// so a new file in its place keeps the default bits.
void KeepMode(const std::filesystem::path& temp, const std::filesystem::path& target) {
  struct stat old {};
  if (lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) chmod(temp.c_str(), old.st_mode & 0777);
}
#else
using MakingFiles = TemporaryFilesSection;
int Register(const std::filesystem::path& temp) { return RegisterTemporaryFile(temp); }
void Unregister(int slot) { UnregisterTemporaryFile(slot); }
void SyncFolder(const std::filesystem::path&) {}
void KeepMode(const std::filesystem::path&, const std::filesystem::path&) {}
#endif

}  // namespace

OutputFile::OutputFile(std::filesystem::path target, const ConversionContext& context)
    : context_(context), target_(std::move(target)), python_source_(target_.extension() == ".py") {
  // The leading dot keeps a left-over temporary file out of module_*.py globs.
  static std::atomic<unsigned> counter{std::random_device{}()};
  int error = 0;
  [[maybe_unused]] MakingFiles making;
  for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
    std::filesystem::path name(".");
    name += target_.filename();
    name += ".tmp-" + std::to_string(counter++);
    temp_ = target_.parent_path() / name;
    // Known to the handler before it exists: holding signals covers only this
    // thread, and a signal may arrive on another one. The name is ours alone
    // (fopen "x"), or it is forgotten at once.
    slot_ = Register(temp_);
    errno = 0;
    file_ = CreateNewFile(temp_);
    error = errno;
    if (!file_) {
      Unregister(slot_);
      slot_ = -1;
    }
    if (!file_ && error != EEXIST) break;  // only a taken name is worth another try
  }
  if (file_) {
    temp_left_ = true;
    std::setvbuf(file_, nullptr, _IONBF, 0);  // buffer_ does the buffering
    std::error_code ec;
    if (context_.written_files && std::filesystem::is_regular_file(target_, ec)) {
      old_size_ = std::filesystem::file_size(target_, ec);
      if (!ec) old_time_ = std::filesystem::last_write_time(target_, ec);
      if (!ec) old_ = OpenForReading(target_);
    }
    try {
      buffer_.reserve(kBufferBytes);
    } catch (...) {
      Discard();  // a throwing constructor gets no destructor
      throw;
    }
  } else {
    Fail("could not be created", std::strerror(error ? error : EEXIST));
  }
}

void OutputFile::Fail(const char* what, const std::string& system_reason) {
  failure_ = PathToUtf8(target_.filename()) + ": " + what + ": " + system_reason;
}

void OutputFile::WriteFailed() {
  if (!failed_) write_errno_ = errno;
  failed_ = true;
}

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (old_) std::fclose(old_);
  old_ = nullptr;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temp_left_) return;
  temp_left_ = false;
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
  Unregister(slot_);
  slot_ = -1;
}

bool OutputFile::Write(std::string_view bytes) {
  if (python_source_) scan_.Feed(bytes);
  if (old_) {
    if (SameAsOld(bytes)) {
      hash_.Feed(bytes);
      matched_ += bytes.size();
      return true;
    }
    if (!CopyOldPrefix()) {
      WriteFailed();
      return false;
    }
  }
  if (context_.written_files) hash_.Feed(bytes);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) return true;
  WriteFailed();
  return false;
}

bool OutputFile::SameAsOld(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t n = std::min(bytes.size(), kBufferBytes);
    old_bytes_.resize(n);
    if (std::fread(old_bytes_.data(), 1, n, old_) != n || std::memcmp(old_bytes_.data(), bytes.data(), n) != 0) {
      return false;
    }
    bytes.remove_prefix(n);
  }
  return true;
}

bool OutputFile::OldFileUnchanged() const {
  std::error_code size_error, time_error;
  const uintmax_t size = std::filesystem::file_size(target_, size_error);
  const std::filesystem::file_time_type time = std::filesystem::last_write_time(target_, time_error);
  return !size_error && !time_error && size == old_size_ && time == old_time_;
}

bool OutputFile::CopyOldPrefix() {
  std::FILE* old = old_;
  old_ = nullptr;
  std::rewind(old);
  old_bytes_.resize(kBufferBytes);
  ContentHash copied;
  bool ok = true;
  for (uint64_t left = matched_; ok && left > 0;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(left, kBufferBytes));
    errno = 0;
    ok = std::fread(old_bytes_.data(), 1, n, old) == n;
    if (!ok) {
      if (errno == 0) write_reason_ = kChangedWhileCompared;
      break;
    }
    copied.Feed(std::string_view(old_bytes_.data(), n));
    ok = std::fwrite(old_bytes_.data(), 1, n, file_) == n;
    left -= n;
  }
  // The old file was read twice: an edit between the two must not be copied.
  if (ok && (copied.size() != hash_.size() || copied.Value() != hash_.Value())) {
    write_reason_ = kChangedWhileCompared;
    errno = 0;
    ok = false;
  }
  // Its rest, for the written-files record's check, which then need not
  // read it again.
  if (ok && FeedRest(copied, old)) old_hash_ = copied;
  std::fclose(old);
  std::string().swap(old_bytes_);
  return ok;
}

bool OutputFile::Flush() {
  if (buffer_.empty()) return true;
  const bool ok = Write(buffer_);
  buffer_.clear();
  return ok;
}

OutputFile& OutputFile::put(std::string_view text) {
  if (!file_ || failed_) return *this;
  if (held_from_ != kNotHeld) {
    PutHeld(text);
    return *this;
  }
  if (buffer_.size() + text.size() > kBufferBytes) {
    if (!Flush()) return *this;
    if (text.size() >= kBufferBytes) {
      // A large piece goes straight through.
      Write(text);
      return *this;
    }
  }
  buffer_.append(text);
  return *this;
}

void OutputFile::PutHeld(std::string_view text) {
  if (held_lost_) return;
  if (buffer_.size() - held_from_ + text.size() > held_limit_) {
    buffer_.resize(held_from_);
    held_lost_ = true;
    return;
  }
  if (buffer_.size() + text.size() > kBufferBytes && held_from_ > 0) {
    // What came before the hold may go.
    if (!Write(std::string_view(buffer_).substr(0, held_from_))) return;
    buffer_.erase(0, held_from_);
    held_from_ = 0;
  }
  buffer_.append(text);
}

void OutputFile::Hold(size_t limit) {
  held_from_ = buffer_.size();
  held_limit_ = limit;
  held_lost_ = false;
}

void OutputFile::TakeBack() {
  if (held_from_ != kNotHeld && held_from_ <= buffer_.size()) buffer_.resize(held_from_);
  held_from_ = kNotHeld;
  held_lost_ = false;
}

void OutputFile::PutBeforeHeld(std::string_view text) {
  if (held_from_ != kNotHeld && !held_lost_ && held_from_ <= buffer_.size()) buffer_.insert(held_from_, text);
}

void OutputFile::Keep() {
  held_from_ = kNotHeld;
  held_lost_ = false;
  if (buffer_.size() > kBufferBytes) Flush();
}

OutputFile& OutputFile::put(char c) { return put(std::string_view(&c, 1)); }

// Numbers as the text writer formats them, so that a streamed number and an
// appended one can never differ.
OutputFile& OutputFile::putInt(int64_t value) {
  std::string text;
  AppendInt(text, value);
  return put(text);
}

OutputFile& OutputFile::putUInt(uint64_t value) {
  std::string text;
  AppendUnsigned(text, value);
  return put(text);
}

// The declaration has to come first, so the text written so far moves to a
// second temporary file behind it; plain ASCII files are left alone.
bool OutputFile::PrependCodingLine(std::string& undecodable) {
  if (!python_source_ || !scan_.non_ascii()) return true;
  const std::string coding = CodingLine(scan_, context_.code_page.name());
  if (coding.empty()) {
    without_coding_line_ = true;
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
  hash_ = ContentHash();
  hash_.Feed(coding);
  // Declared in the code page: bytes that are no character of it are escaped.
  const bool escape = !scan_.valid_utf8();
  SourceEscaper escaper(context_.code_page);
  std::string escaped;
  char buffer[1 << 16];
  while (ok) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, in);
    std::string_view piece(buffer, n);
    if (escape) {
      escaped.clear();
      escaper.Feed(piece, n == 0, escaped);
      piece = escaped;
    }
    ok = std::fwrite(piece.data(), 1, piece.size(), out) == piece.size();
    hash_.Feed(piece);
    if (n == 0) break;
  }
  ok = ok && !std::ferror(in);
  if (ok && escaper.bad_line() != 0) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    undecodable = std::string("byte 0x") + kHex[escaper.bad_byte() >> 4] + kHex[escaper.bad_byte() & 15] +
                  " on line " + std::to_string(escaper.bad_line() + 1) + " is no character of " +
                  PythonCodecName(context_.code_page.name());
    ok = false;
  }
  if (in) std::fclose(in);
  if (out) ok = std::fclose(out) == 0 && ok;
  std::filesystem::remove(body, ec);
  return ok;
}

bool OutputFile::Commit() {
  if (!file_) return false;
  errno = 0;
  bool ok = !failed_ && Flush();
  // Every byte the same as the old file's, and nothing after them there: the
  // file is left as it is (a coding line would still change it).
  bool same_bytes = false;
  if (ok && old_) {
    // What was compared is what the file held when it was opened.
    same_bytes = std::fgetc(old_) == EOF && !std::ferror(old_) && !(python_source_ && scan_.non_ascii()) &&
                 OldFileUnchanged();
    if (same_bytes) {
      std::fclose(old_);
      old_ = nullptr;
    } else if (!CopyOldPrefix()) {
      WriteFailed();
      ok = false;
    }
  }
  ok = ok && std::fflush(file_) == 0 && !std::ferror(file_);
  // An edit since the comparison is looked at again.
  if (old_hash_ && !OldFileUnchanged()) old_hash_.reset();
  int error = failed_ ? write_errno_ : errno;
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  file_ = nullptr;
  std::error_code ec;
  bool coded = ok;
  std::string undecodable;  // why Python could not read the file
  if (ok) {
    [[maybe_unused]] MakingFiles making;  // the coding line rewrites the file through a second name
    errno = 0;
    coded = PrependCodingLine(undecodable);
    error = errno;
  }
  if (!ok) {
    Fail("could not be written", write_reason_ ? write_reason_ : error ? std::strerror(error) : "write error");
  } else if (!undecodable.empty()) {
    ok = false;
    Fail("cannot be read by Python", undecodable);
  } else if (!coded) {
    ok = false;
    Fail("could not be written", error ? std::strerror(error) : "write error");
  } else if (LeftAlone(same_bytes)) {
    temp_left_ = false;
    Unregister(slot_);
    slot_ = -1;
    return true;
  } else if (KeepMode(temp_, target_), errno = 0; !SyncToDisk(temp_)) {
    ok = false;
    Fail("could not be written", errno ? std::strerror(errno) : "write error");
  } else {
    ok = PutInPlace();
  }
  if (!ok) std::filesystem::remove(temp_, ec);
  temp_left_ = false;
  Unregister(slot_);
  slot_ = -1;
  if (ok) SyncFolder(target_.parent_path());
  return ok;
}

bool OutputFile::LeftAlone(bool same_bytes) {
  WrittenFiles* record = context_.written_files;
  if (!record) return false;
  step_ = same_bytes ? WrittenFiles::Step::kLeaveAlone : record->Decide(target_, hash_.size(), hash_.Value(), old_hash_);
  if (step_ != WrittenFiles::Step::kLeaveAlone) return false;
  // The target already holds these bytes: nothing to sync or rename.
  std::error_code ec;
  std::filesystem::remove(temp_, ec);
  record->Wrote(target_, hash_.size(), hash_.Value(), false);
  return true;
}

bool OutputFile::PutInPlace() {
  WrittenFiles* record = context_.written_files;
  std::error_code ec;
  const bool back_up = step_ == WrittenFiles::Step::kBackUpFirst ||
                       (keep_backup_ && std::filesystem::is_regular_file(target_, ec));
  if (back_up) {
    // The old file gets a second name before the new one takes its place, so
    // that the target is the old file or the new one at every moment.
    std::filesystem::path backup = target_;
    backup += ".bak";
    std::filesystem::remove(backup, ec);
    std::filesystem::create_hard_link(target_, backup, ec);
    if (ec) std::filesystem::copy_file(target_, backup, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
      Fail("could not be written", "the old file could not be kept as " + PathToUtf8(backup.filename()) + ": " +
                                       ec.message());
      return false;
    }
  }
  if (const std::error_code replaced = ReplaceWith(temp_, target_)) {
    Fail("could not be written", replaced.message());
    return false;
  }
  if (record) record->Wrote(target_, hash_.size(), hash_.Value(), step_ == WrittenFiles::Step::kBackUpFirst);
  return true;
}

}  // namespace zce
