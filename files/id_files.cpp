#include "files/id_files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <iterator>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "codec/render.h"
#include "files/assets/postfx.h"
#include "files/entities/info_pages.h"
#include "files/entities/skills.h"
#include "model/database.h"
#include "model/output.h"
#include "model/platform.h"
#include "model/text_out.h"
#include "model/thread_scratch.h"

namespace zce {
namespace {

// Prints the ID lines of a list, one record at a time, so that a large
// module's names are never held twice. name_at(position, text) puts the
// reference of the record at that position of the list in text.
class IdLines {
 public:
  using NameAt = std::function<void(size_t, std::string&)>;
  IdLines(OutputFile& out, NameAt name_at) : out_(out), name_at_(std::move(name_at)) {}
  void Add(size_t position, int32_t index) {
    // Both kept from line to line: a module has thousands.
    name_at_(position, reference_);
    line_.clear();
    AppendIdFileName(line_, reference_);
    // A name given twice keeps its first record, as every lookup by name
    // does; a second line would reassign it in Python.
    const size_t first = FirstWithHash(std::hash<std::string_view>()(line_), position);
    if (first != position) {
      name_at_(first, reference_);
      if (IdFileName(reference_) == line_) return;
    }
    line_ += " = ";
    AppendInt(line_, index);
    line_ += "\r\n";
    out_.put(line_);
  }

 private:
  OutputFile& out_;
  NameAt name_at_;
  std::string reference_;
  // The position of the first record whose name has hash; position itself,
  // kept as that first, when none had it. An open-addressed table: a node
  // per record would cost an allocation per line.
  size_t FirstWithHash(size_t hash, size_t position) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.position_after == 0) {
        slot = {hash, position + 1};
        ++used_;
        return position;
      }
      if (slot.hash == hash) return slot.position_after - 1;
    }
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    used_ = 0;
    for (const Slot& slot : old) {
      if (slot.position_after != 0) FirstWithHash(slot.hash, slot.position_after - 1);
    }
  }

  struct Slot {
    size_t hash = 0;
    size_t position_after = 0;  // the position plus one; 0 for an empty slot
  };
  std::string line_;
  std::vector<Slot> slots_;  // a power of two, at most half full
  size_t used_ = 0;
};

template <auto Loader>
std::string PrintFileIds(const ConversionContext& context, const std::filesystem::path& path, std::string_view prefix,
                         OutputFile& out) {
  auto loaded = Loader(context, path, LoadMode::kFull);
  const auto& list = loaded.records;
  LoadFailure& failure = loaded.report;
  if (!list || failure.FileFailed()) {
    failure.file = PathToUtf8(path.filename());
    return failure ? failure.Lines().front() : failure.file + ": could not be read";
  }
  IdLines lines(out, [&](size_t position, std::string& text) {
    text.assign(prefix);
    text += WithoutPrefix((*list)[position].id, prefix);
  });
  for (size_t i = 0; i < list->size(); ++i) lines.Add(i, (*list)[i].index);
  return {};
}

struct Source {
  int tag;                // the collection this tag names
  const char* text_file;  // or the file whose loader gives the ids
  std::string (*print)(const ConversionContext&, const std::filesystem::path&, std::string_view prefix,
                       OutputFile& out);
};

struct Row {
  const char* python_file;
  const char* prefix;
  Source source;
};

constexpr Row kRows[] = {
#define TAG(tag) Source{tag, "", nullptr}
#define FILE(text, loader) Source{kTagNone, text, &PrintFileIds<loader>}
#define ID_FILE(python, prefix, source) {python, prefix, source},
#include "files/tables/id_files.def"
#undef ID_FILE
#undef FILE
#undef TAG
};
static_assert(std::size(kRows) == 23);

constexpr auto kNames = [] {
  std::array<const char*, std::size(kRows)> names{};
  for (size_t i = 0; i < names.size(); ++i) names[i] = kRows[i].python_file;
  return names;
}();

// Empty when written, else why not.
std::string WriteOne(const Row& row, const CModuleDatabase& database, ConversionContext& context,
                     const std::filesystem::path& folder) {
  const RecordListBase* list = row.source.print ? nullptr : database.CollectionForTag(row.source.tag);
  if (!row.source.print && !list) return "its records were not loaded";
  OutputFile out(folder / row.python_file, context);
  if (!out.ok()) return out.failure();
  if (row.source.print) {
    if (std::string why = row.source.print(context, database.FilePath(row.source.text_file), row.prefix, out);
        !why.empty())
      return why;
  } else {
    IdLines lines(out, [&](size_t position, std::string& text) {
      text.clear();
      AppendRecordReference(text, row.source.tag, list->ObjectAt(position)->id);
    });
    for (size_t i = 0; i < list->size(); ++i) lines.Add(i, list->ObjectAt(i)->index);
  }
  if (!out.Commit()) return out.failure();
  return {};
}

}  // namespace

std::span<const char* const> IdFileNames() { return kNames; }

std::vector<IdFileOutcome> WriteIdFiles(const CModuleDatabase& database, ConversionContext& context,
                                        const std::filesystem::path& folder, unsigned threads) {
  std::vector<IdFileOutcome> outcomes(std::size(kRows));
  std::atomic<size_t> next{0};
  std::exception_ptr error;
  std::mutex error_mutex;
  // Each file is small; what takes time is getting it to the disk.
  auto work = [&](ConversionContext& own) {
    ThreadScratch scratch;
    try {
      for (size_t i; (i = next++) < std::size(kRows);)
        outcomes[i] = {kRows[i].python_file, WriteOne(kRows[i], database, own, folder)};
    } catch (...) {
      std::lock_guard lock(error_mutex);
      if (!error) error = std::current_exception();
      next = std::size(kRows);
    }
  };
  {
    std::vector<ConversionContext> contexts;
    std::vector<std::jthread> pool;
    contexts.reserve(threads);
    for (unsigned t = 1; t < threads; ++t) {
      contexts.push_back(context.Fresh());
      try {
        pool.emplace_back(work, std::ref(contexts.back()));
      } catch (const std::system_error&) {
        break;  // fewer threads, same files
      }
    }
    work(context);
  }
  if (error) std::rethrow_exception(error);
  return outcomes;
}

}  // namespace zce
