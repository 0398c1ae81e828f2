// The one writer of generated files: bytes as given, "\r\n" line ends, and a
// temporary file renamed over the target only on Commit. The new file reaches
// the disk before the rename (and the rename after it), takes the permission
// bits of the file it replaces, and is removed when SIGINT or SIGTERM ends the
// program while it is written. A Python source (a target ending in ".py")
// that holds a non-ASCII byte gets a first line declaring its coding (see
// model/python_codec.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "model/content_hash.h"
#include "model/context.h"
#include "model/python_codec.h"
#include "model/written_files.h"

namespace zce {

class OutputFile {
 public:
  // Creates a temporary file beside target; ok() is false when that failed,
  // and failure() says why.
  OutputFile(std::filesystem::path target, const ConversionContext& context);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Without Commit the temporary file is removed and the target left as it was.
  ~OutputFile();

  bool ok() const { return file_ != nullptr; }
  // A write has failed; later writes are dropped.
  bool failed() const { return failed_; }

  OutputFile& put(std::string_view text);
  OutputFile& put(char c);
  OutputFile& putInt(int64_t value);    // %d / %I64d
  OutputFile& putUInt(uint64_t value);  // %u / %I64u

  // Text put after Hold stays in memory, up to limit bytes, so that TakeBack
  // can remove it again; past the limit it is dropped at once (Lost) along
  // with every later piece until TakeBack or Keep.
  void Hold(size_t limit);
  bool Lost() const { return held_lost_; }
  void TakeBack();  // removes the held text
  void PutBeforeHeld(std::string_view text);
  void Keep();      // the held text stays, as if put without a hold

  // The file this one replaces is kept as NAME.bak (replacing an older one).
  void KeepOldAsBackup() { keep_backup_ = true; }

  // Flushes, closes and renames into place; false on any write failure.
  // With a written-files record in the context, a target it does not account
  // for is kept as NAME.bak first, and one that already holds these bytes is
  // left alone.
  bool Commit();

  // Why creating or writing failed: "module_x.py: could not be written: No
  // space left on device".
  const std::string& failure() const { return failure_; }
  // A committed Python source whose text is not UTF-8, in a code page Python
  // has no codec for: it got no coding line.
  bool WithoutCodingLine() const { return without_coding_line_; }

 private:
  void Discard();
  void Fail(const char* what, const std::string& system_reason);
  void WriteFailed();
  // False on a failed write, or with undecodable set when a byte remains
  // that the declared codec cannot read.
  bool PrependCodingLine(std::string& undecodable);
  bool Flush();  // hands the buffer to the file; false on a write error
  void PutHeld(std::string_view text);
  bool Write(std::string_view bytes);  // to the file, hashed; false on a write error
  // Whether bytes are the old file's next ones (read past them).
  bool SameAsOld(std::string_view bytes);
  // The old file's first matched_ bytes into the temporary file, checked
  // against the hash of what was put, and the old file's hash taken on to
  // its end; the comparison ends.
  bool CopyOldPrefix();
  // The old file's size and time are still those it had when it was opened.
  bool OldFileUnchanged() const;
  // With a written-files record: whether the target already holds these
  // bytes (the temporary file is then gone), and otherwise what PutInPlace
  // does; same_bytes: known to hold them.
  bool LeftAlone(bool same_bytes);
  bool PutInPlace();  // the finished temporary file over the target

  const ConversionContext& context_;
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  int slot_ = -1;  // where the signal handler finds temp_
  bool temp_left_ = false;  // temp_ exists, neither renamed nor removed
  int write_errno_ = 0;  // the first failed write's
  std::string failure_;
  bool python_source_ = false;
  bool without_coding_line_ = false;
  SourceBytesScan scan_;
  ContentHash hash_;  // of the bytes in the temporary file
  // With a written-files record, the file this one replaces, while every
  // byte put so far is the same as its own: those matched_ bytes are not
  // written until one differs, and a second run that writes the same file
  // writes nothing.
  std::FILE* old_ = nullptr;
  uint64_t matched_ = 0;
  std::string old_bytes_;
  std::optional<ContentHash> old_hash_;  // of the whole old file, once compared
  // Its size and time when it was opened: an edit since then is looked at
  // again at Commit.
  uintmax_t old_size_ = 0;
  std::filesystem::file_time_type old_time_;
  const char* write_reason_ = nullptr;  // a failed write's own reason
  WrittenFiles::Step step_ = WrittenFiles::Step::kReplace;
  bool keep_backup_ = false;
  // Pieces gather here and reach the file in large writes.
  std::string buffer_;
  static constexpr size_t kNotHeld = static_cast<size_t>(-1);
  size_t held_from_ = kNotHeld;  // where the held text starts in buffer_
  size_t held_limit_ = 0;
  bool held_lost_ = false;
};

}  // namespace zce
