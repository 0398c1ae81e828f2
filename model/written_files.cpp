/*
 * Keeps a folder's record of written files in memory, judges each target against it and writes it
 * back at the end. The constructor fills recorded_, Decide compares the file on disk with that map
 * and picks a step, and the caller then reports the finished file through Wrote, which gathers
 * entries in written_. Save merges both maps into one record. mutex_ guards the maps and the
 * notes, while Decide reads the disk outside it. When a file is backed up, Decide must come before
 * Wrote, whose note depends on what Decide left in known_.
 */
#include "model/written_files.h"

#include <algorithm>
#include <charconv>
#include <fstream>

#include "model/content_hash.h"
#include "model/context.h"
#include "model/output.h"
#include "model/platform.h"
#include "model/text_out.h"

namespace zce {
namespace {

// One line a file: "SIZE HASH NAME", the hash in 16 hex digits.
bool ParseLine(std::string_view line, std::string& name, uint64_t& size, uint64_t& hash) {
  // getline splits at the line feed, but Save ends lines with CRLF; a '\r' left here would become
  // part of the name.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t first = line.find(' ');
  if (first == std::string_view::npos) return false;
  const size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos || second + 1 >= line.size()) return false;
  const char* begin = line.data();
  auto [end1, ec1] = std::from_chars(begin, begin + first, size);
  auto [end2, ec2] = std::from_chars(begin + first + 1, begin + second, hash, 16);
  // Both numbers must fill their whole field: "12x" parses as 12 but stops before the space, so
  // the line is refused.
  if (ec1 != std::errc() || end1 != begin + first || ec2 != std::errc() || end2 != begin + second) return false;
  // Everything after the second space is the name, so a name may hold spaces.
  name = std::string(line.substr(second + 1));
  return true;
}

std::string HexWord(uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the last digit, four bits a step: 0x2f gives fourteen zeros, then "2f".
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 15];
  return text;
}

}  // namespace

WrittenFiles::WrittenFiles(std::filesystem::path folder) : folder_(std::move(folder)) {
  std::ifstream in(folder_ / kWrittenFilesRecord, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    std::string name;
    Entry entry;
    // A line that does not parse is skipped, and a later line for the same name wins.
    if (ParseLine(line, name, entry.size, entry.hash)) recorded_[name] = entry;
  }
}

WrittenFiles::Step WrittenFiles::Decide(const std::filesystem::path& target, uint64_t size, uint64_t hash,
                                        const std::optional<ContentHash>& old_read) {
  std::error_code ec;
  // Only a file's bytes can be an edit; anything else in the target's place
  // (a folder) makes the replace fail as it stands.
  const auto status = std::filesystem::status(target, ec);
  if (ec || !std::filesystem::is_regular_file(status)) return Step::kReplace;
  // An error here keeps both size tests below false, so a file that cannot be measured is backed
  // up.
  const uint64_t old_size = std::filesystem::file_size(target, ec);
  const std::string name = PathToUtf8(target.filename());
  Entry recorded;
  bool is_recorded = false;
  {
    // The entry is copied out so that hashing a large file does not hold up other threads.
    std::lock_guard lock(mutex_);
    if (auto it = recorded_.find(name); it != recorded_.end()) {
      recorded = it->second;
      is_recorded = true;
    }
  }
  // Sizes first: a file is hashed only when its size could match.
  const bool could_be_ours = is_recorded && !ec && old_size == recorded.size;
  const bool could_be_new = !ec && old_size == size;
  if (could_be_ours || could_be_new) {
    // The caller's hash counts only if its size still matches the disk. With no hash at all,
    // control falls through to the backup.
    if (std::optional<ContentHash> old = old_read && old_read->size() == old_size ? old_read : HashFile(target)) {
      const uint64_t old_hash = old->Value();
      if (could_be_new && old_hash == hash) return Step::kLeaveAlone;
      if (could_be_ours && old_hash == recorded.hash) return Step::kReplace;
    }
  }
  std::lock_guard lock(mutex_);
  known_[name] = is_recorded;
  return Step::kBackUpFirst;
}

void WrittenFiles::Wrote(const std::filesystem::path& target, uint64_t size, uint64_t hash, bool backed_up) {
  const std::string name = PathToUtf8(target.filename());
  std::lock_guard lock(mutex_);
  written_[name] = {size, hash};
  if (backed_up) {
    notes_.push_back(name + (known_[name] ? ": changed since it was written" : ": not written by zce") +
                     "; the old file is kept as " + name + ".bak");
  }
}

std::string WrittenFiles::Save(ConversionContext& context) {
  std::map<std::string, Entry> all;
  {
    std::lock_guard lock(mutex_);
    if (written_.empty()) return {};
    all = recorded_;
    // Entries of this run override; files it did not write keep their old ones.
    for (const auto& [name, entry] : written_) all[name] = entry;
  }
  std::string text;
  for (const auto& [name, entry] : all) {
    AppendUnsigned(text, entry.size);
    text += ' ';
    text += HexWord(entry.hash);
    text += ' ';
    text += name;
    text += "\r\n";
  }
  ConversionContext own = context.Fresh();
  own.written_files = nullptr;
  OutputFile out(folder_ / kWrittenFilesRecord, own);
  out.put(text);
  // A failed commit leaves both maps as they were, so Save can be called again.
  if (!out.Commit()) return out.failure();
  std::lock_guard lock(mutex_);
  recorded_ = std::move(all);
  written_.clear();
  return {};
}

std::vector<std::string> WrittenFiles::Notes() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> notes = notes_;
  // Writers finish in any order; the notes do not depend on it.
  std::sort(notes.begin(), notes.end());
  return notes;
}

}  // namespace zce
