#include "files/driver.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "files/id_files.h"
#include "model/database.h"
#include "model/output.h"
#include "model/platform.h"
#include "model/text_pieces.h"
#include "model/context.h"
#include "model/thread_scratch.h"
#include "model/written_files.h"

namespace zce {
namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// Through a temporary file, as every output: an interrupted or failed copy
// leaves the file that stood there before. Only a regular file is read, and
// the copy stops at the first write error.
bool CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why,
                   ConversionContext& context) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(from, ec)) {
    why = "is not a regular file";
    return false;
  }
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    why = "could not be opened";
    return false;
  }
  OutputFile out(to, context);
  if (!out.ok()) {
    why = "could not be created in the output folder";
    return false;
  }
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    out.put(std::string_view(chunk, static_cast<size_t>(in.gcount())));
    if (out.failed()) break;
  }
  if (in.bad()) {
    why = "could not be read completely";
    return false;
  }
  if (!out.Commit()) {
    why = "could not be written to " + PathToUtf8(to);
    if (!out.failure().empty()) why += " (" + out.failure() + ")";
    return false;
  }
  return true;
}

}  // namespace

std::span<const std::string> SortedFileList() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const ModuleFile* file : WriterTable()) v.emplace_back(file->text_file);
    std::stable_sort(v.begin(), v.end(), LessIgnoringCase);
    return v;
  }();
  return names;
}

bool IsGeneratedFile(std::string_view name) {
  const ModuleFile* file = FindModuleFile(name);
  return file && file->writer;
}

WriteResult Generate(const CModuleDatabase& database, ConversionContext& settings,
                     const std::filesystem::path& output_folder, std::string_view text_file_name) {
  // Left as a writer leaves it, as when writers shared one state.
  settings.ClearLocalNames();
  for (const ModuleFile* entry : WriterTable()) {
    if (text_file_name != entry->text_file) continue;
    // The writer's own state: nothing of it reaches another writer.
    ConversionContext context = settings.Fresh();
    context.whole_files_only = true;
    WriteResult result =
        entry->writer(database, context, database.FilePath(entry->text_file), output_folder / entry->python_file);
    if (result.report) result.report.file = std::string(text_file_name);
    if (result.report.FileFailed()) {
      result.written = false;
      result.failure = result.report.Lines().front();
    } else if (!result.written && result.failure.empty()) {
      result.failure = std::string(entry->python_file) + ": could not be written";
    }
    return result;
  }
  WriteResult unknown;
  unknown.failure = std::string(text_file_name) + ": not a module file";
  return unknown;
}

std::string EnsureFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return {};
  if (!std::filesystem::exists(folder, ec) && !ec) std::filesystem::create_directories(folder, ec);
  else if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  if (!ec && std::filesystem::is_directory(folder, ec)) return {};
  return PathToUtf8(folder) + ": could not be created: " + (ec ? ec.message() : "not a folder");
}

std::string ModuleFolderProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(folder, ec);
  if (status.type() == std::filesystem::file_type::not_found) return PathToUtf8(folder) + ": no such module folder";
  if (ec) return PathToUtf8(folder) + ": " + ec.message();
  if (status.type() != std::filesystem::file_type::directory) return PathToUtf8(folder) + ": not a folder";
  auto present = [&](const char* name) { return std::filesystem::exists(folder / name, ec); };
  bool any = false;
  for (const ModuleFile& file : ModuleFiles()) any = any || present(file.text_file);
  if (!any) return PathToUtf8(folder) + ": holds none of the module files (scripts.txt, troops.txt, ...)";
  return {};
}

namespace {

// The output buffer, one record and what the writer's context holds.
constexpr uint64_t kWriterOverhead = 1'000'000;

}  // namespace

uint64_t WriterMemory(std::string_view text_file, uint64_t size) {
  const ModuleFile* file = FindModuleFile(text_file);
  if (!file) return kWriterOverhead;
  uint64_t held = file->writer_eighths * size / 8;
  if (file->writer_most != 0) held = std::min(held, file->writer_most);
  return held + kWriterOverhead;
}

namespace {

// What one writer gave, or what it threw.
struct WriterOutcome {
  WriteResult result;
  std::exception_ptr error;  // thrown on a worker, rethrown in order
};

WriterOutcome RunWriter(const CModuleDatabase& database, const std::filesystem::path& folder, const std::string& name,
                        ConversionContext& settings) {
  return {Generate(database, settings, folder, name), nullptr};
}

// Runs the writers for names on a pool of threads, each thread with a
// context of its own under the caller's settings; hands each outcome to take
// on the calling thread, in the order of names. The writers start in the
// order of their input's size, the largest first, so that the longest ones do
// not start last; a writer starts only where its memory fits beside the
// writers running, and the next that fits goes first when it does not.
void RunWritersSideBySide(const CModuleDatabase& database, const std::filesystem::path& folder,
                          std::span<const std::string> names, const DecompileJobs& jobs,
                          const ConversionContext& settings, const std::function<void(WriterOutcome&)>& take) {
  const size_t n = names.size();
  std::vector<uint64_t> size(n, 0), cost(n, 0);
  for (size_t i = 0; i < n; ++i) {
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(database.FilePath(names[i]), ec);
    size[i] = ec ? 0 : bytes;
    cost[i] = WriterMemory(names[i], size[i]);
  }
  // Not started yet, largest input first; each thread takes the first that
  // fits beside the writers running.
  std::vector<size_t> waiting(n);
  for (size_t i = 0; i < n; ++i) waiting[i] = i;
  std::stable_sort(waiting.begin(), waiting.end(), [&](size_t a, size_t b) { return size[a] > size[b]; });
  std::vector<WriterOutcome> outcomes(n);
  std::vector<char> finished(n, 0);
  std::mutex mutex;
  std::condition_variable changed;
  size_t ended_count = 0;
  bool closing = false;
  uint64_t in_flight = 0;
  auto fitting = [&] {
    if (in_flight == 0 || jobs.writer_bytes == 0) return waiting.begin();
    return std::find_if(waiting.begin(), waiting.end(),
                        [&](size_t i) { return in_flight + cost[i] <= jobs.writer_bytes; });
  };
  auto work = [&] {
    ThreadScratch scratch;
    ConversionContext own = settings.Fresh();
    for (;;) {
      std::unique_lock lock(mutex);
      // A thread ends only when the calling thread is done with the heap
      // (writer_ended), never while it may be trimming it.
      changed.wait(lock, [&] { return closing || (!waiting.empty() && fitting() != waiting.end()); });
      if (closing) return;
      const auto it = fitting();
      const size_t i = *it;
      waiting.erase(it);
      in_flight += cost[i];
      lock.unlock();
      WriterOutcome outcome;
      try {
        outcome = RunWriter(database, folder, names[i], own);
      } catch (...) {
        outcome.error = std::current_exception();
      }
      lock.lock();
      in_flight -= cost[i];
      outcomes[i] = std::move(outcome);
      finished[i] = 1;
      ++ended_count;
      changed.notify_all();
    }
  };
  auto close = [&] {
    {
      std::lock_guard stop(mutex);
      closing = true;  // the writers still running finish; no new one starts
    }
    changed.notify_all();
  };
  std::vector<std::jthread> pool;
  // Whatever ends this call, the threads hear of it before they are joined.
  struct Closer {
    decltype(close)& run;
    ~Closer() { run(); }
  } closer{close};
  for (unsigned t = 0; t < std::min<size_t>(jobs.threads, n); ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error& e) {
      throw std::system_error(e.code(), "could not start a writer thread");
    }
  }
  size_t ended = 0;  // writers that have ended, as last seen here
  for (size_t i = 0; i < n; ++i) {
    std::unique_lock lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return finished[i] != 0 || ended_count != ended; });
      if (ended_count == ended) break;
      ended = ended_count;
      if (!jobs.writer_ended) continue;
      lock.unlock();
      jobs.writer_ended();
      lock.lock();
    }
    lock.unlock();
    if (outcomes[i].error) {
      close();
      pool.clear();
      std::rethrow_exception(outcomes[i].error);
    }
    take(outcomes[i]);
    outcomes[i] = WriterOutcome{};  // its report can be large
  }
}

}  // namespace

DecompileResult DecompileAll(const CModuleDatabase& database, ConversionContext& settings,
                             const std::filesystem::path& output_folder, const DecompileProgress& progress,
                             const DecompileJobs& jobs) {
  DecompileResult result;
  settings.quick_string_text_mode = true;
  result.output_folder = output_folder.empty() ? database.folder / "source_res" : output_folder;
  std::span<const std::string> names = SortedFileList();
  result.total = names.size();
  // No writer runs without a folder to write into: each would fail alike.
  result.folder_failure = EnsureFolder(result.output_folder);
  if (!result.folder_failure.empty()) {
    result.message = std::string(kDecompileFailed) + PathToUtf8(result.output_folder);
    return result;
  }
  std::optional<WrittenFiles> own_record;
  WrittenFiles* const caller_record = settings.written_files;
  if (!caller_record) settings.written_files = &own_record.emplace(result.output_folder);

  // The ID files need only the database: written beside the writers.
  std::vector<IdFileOutcome> ids;
  std::exception_ptr ids_error;
  auto write_ids = [&, context = settings.Fresh()]() mutable {
    try {
      ids = WriteIdFiles(database, context, result.output_folder, std::min(jobs.threads, 4u));
    } catch (...) {
      ids_error = std::current_exception();
    }
  };
  std::jthread ids_thread;
  if (jobs.threads > 1) {
    try {
      ids_thread = std::jthread(write_ids);
    } catch (const std::system_error&) {
      // No thread to be had: they are written after the others.
    }
  }

  size_t done = 0;
  auto take = [&](WriterOutcome& outcome) {
    const std::string& name = names[done];
    const WriteResult& written = outcome.result;
    if (written) {
      ++result.written;
    } else {
      result.failures.emplace_back(name, written.failure);
    }
    // A file that failed as a whole is in failures; its damaged records here.
    std::vector<std::string> lines = written.report.Lines();
    for (size_t i = written.report.FileFailed() ? 1 : 0; i < lines.size(); ++i) {
      result.problems.push_back(std::move(lines[i]));
    }
    if (written.without_coding_line) result.without_coding_line.push_back(FindModuleFile(name)->python_file);
    for (const std::string& note : written.build_notes) result.build_notes.push_back(note);
    if (progress) progress(name, written && !written.report, ++done, names.size());
  };
  if (jobs.threads <= 1) {
    for (const std::string& name : names) {
      WriterOutcome outcome = RunWriter(database, result.output_folder, name, settings);
      if (jobs.writer_ended) jobs.writer_ended();
      take(outcome);
    }
  } else {
    RunWritersSideBySide(database, result.output_folder, names, jobs, settings, take);
  }
  if (ids_thread.joinable()) {
    ids_thread.join();
  } else {
    write_ids();
  }
  if (ids_error) std::rethrow_exception(ids_error);
  for (IdFileOutcome& id : ids) {
    ++result.ids_total;
    if (id.why.empty()) {
      ++result.ids_written;
    } else {
      result.id_failures.emplace_back(std::move(id.file), std::move(id.why));
    }
  }
  bool copied = false;
  if (result.failures.empty()) {
    std::string why;
    copied = CopyReplacing(database.FilePath("variables.txt"), result.output_folder / "variables.txt", why, settings);
    if (!copied) result.problems.push_back("variables.txt: " + why);
  }
  if (own_record) {
    result.kept = own_record->Notes();
    if (std::string why = own_record->Save(settings); !why.empty()) result.problems.push_back(why);
  }
  settings.written_files = caller_record;
  const bool all_ok = result.failures.empty() && result.id_failures.empty() && copied && result.problems.empty();
  result.ok = all_ok;
  result.message = std::string(all_ok ? kDecompileDone : kDecompileFailed) + PathToUtf8(result.output_folder);
  return result;
}

size_t OutputsPresentIn(const std::filesystem::path& folder) {
  std::error_code ec;
  size_t present = std::filesystem::exists(folder / "variables.txt", ec) ? 1 : 0;
  for (const ModuleFile* file : WriterTable()) present += std::filesystem::exists(folder / file->python_file, ec);
  for (const char* name : IdFileNames()) present += std::filesystem::exists(folder / name, ec);
  return present;
}

std::string DecompileSummary(const DecompileResult& result) {
  std::string line = std::to_string(result.written) + " of " + std::to_string(result.total) + " files written";
  if (!result.id_failures.empty())
    line += "; " + std::to_string(result.ids_written) + " of " + std::to_string(result.ids_total) + " ID files written";
  bool first = true;
  for (const auto* list : {&result.failures, &result.id_failures}) {
    for (const auto& [file, why] : *list) {
      line += first ? "; failed: " : ", ";
      line += file + " (" + why + ")";
      first = false;
    }
  }
  return line;
}

}  // namespace zce
