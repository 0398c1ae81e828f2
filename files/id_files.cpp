#include "files/id_files.h"

#include <array>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <iterator>
#include <unordered_set>
#include <utility>

#include "codec/render.h"
#include "files/assets/postfx.h"
#include "files/entities/info_pages.h"
#include "files/entities/skills.h"
#include "model/database.h"
#include "model/output.h"
#include "model/platform.h"
#include "model/text_out.h"

namespace zce {
namespace {

// (index, reference) of each record, in record order.
using References = std::vector<std::pair<int32_t, std::string>>;

template <auto Loader>
bool LoadReferences(const std::filesystem::path& path, std::string_view prefix, References& out, std::string& why) {
  LoadFailure failure;
  auto list = Loader(path, &failure);
  if (!list || failure.FileFailed()) {
    failure.file = PathToUtf8(path.filename());
    why = failure ? failure.Lines().front() : failure.file + ": could not be read";
    return false;
  }
  for (const auto& record : *list) {
    std::string reference(prefix);
    reference += WithoutPrefix(record.id, prefix);
    out.emplace_back(record.index, std::move(reference));
  }
  return true;
}

struct Source {
  int tag;                 // the collection this tag names
  const char* text_file;   // or the file whose loader gives the ids
  bool (*load)(const std::filesystem::path&, std::string_view prefix, References& out, std::string& why);
};

struct Row {
  const char* python_file;
  const char* prefix;
  Source source;
};

constexpr Row kRows[] = {
#define TAG(tag) Source{tag, "", nullptr}
#define FILE(text, loader) Source{kTagNone, text, &LoadReferences<loader>}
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
  References references;
  if (row.source.load) {
    std::string why;
    if (!row.source.load(database.FilePath(row.source.text_file), row.prefix, references, why)) return why;
  } else {
    const RecordListBase* list = database.CollectionForTag(row.source.tag);
    if (!list) return "its records were not loaded";
    for (size_t i = 0; i < list->size(); ++i) {
      const CModuleObject* record = list->ObjectAt(i);
      std::string reference;
      AppendRecordReference(reference, row.source.tag, record->id);
      references.emplace_back(record->index, std::move(reference));
    }
  }
  OutputFile out(folder / row.python_file, context);
  if (!out.ok()) return out.failure();
  std::string line;
  // A name given twice keeps its first record, as every lookup by name does;
  // a second line would reassign it in Python.
  std::unordered_set<std::string> named;
  for (const auto& [index, reference] : references) {
    line = IdFileName(reference);
    if (!named.insert(line).second) continue;
    line += " = ";
    AppendInt(line, index);
    line += "\r\n";
    out.put(line);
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
