// What zce wrote into an output folder, kept there as a small record so that
// a later run can tell its own files from a user's edit. Before a file is
// replaced, the file on disk is compared with the record: one zce wrote and
// nobody changed is replaced as usual; one equal to the new output is left
// alone; any other (the user's edit, a file zce never wrote) is first kept
// as NAME.bak and a note says so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/content_hash.h"

namespace zce {

struct ConversionContext;

inline constexpr const char* kWrittenFilesRecord = ".zce-written";

class WrittenFiles {
 public:
  // Reads the folder's record, when there is one.
  explicit WrittenFiles(std::filesystem::path folder);
  WrittenFiles(const WrittenFiles&) = delete;
  WrittenFiles& operator=(const WrittenFiles&) = delete;

  enum class Step {
    kReplace,      // write the new file over the old one (or where none is)
    kLeaveAlone,   // the old file already holds the new bytes
    kBackUpFirst,  // keep the old file as NAME.bak, then replace it
  };
  // What to do with target before new bytes of this size and hash replace it.
  // Safe from several threads.
  // old: the target's hash, when the caller read it whole already.
  Step Decide(const std::filesystem::path& target, uint64_t size, uint64_t hash,
              const std::optional<ContentHash>& old);
  // target now holds bytes of this size and hash (written or left alone);
  // backed_up: its old bytes were kept as NAME.bak first.
  void Wrote(const std::filesystem::path& target, uint64_t size, uint64_t hash, bool backed_up);

  // The record, updated with what was written, replaced atomically; an empty
  // string, or why it could not be written.
  std::string Save(ConversionContext& context);

  // "module_scripts.py: changed since it was written; the old file is kept as
  // module_scripts.py.bak", one per file kept, by file name.
  std::vector<std::string> Notes() const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  struct Entry {
    uint64_t size = 0;
    uint64_t hash = 0;
  };
  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry> recorded_;  // by file name, as last saved
  std::map<std::string, Entry> written_;   // this run
  std::map<std::string, bool> known_;      // name -> was recorded when kept
  std::vector<std::string> notes_;
};

}  // namespace zce
