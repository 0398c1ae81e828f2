#include "files/code/driver.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "files/assets/animations.h"
#include "files/assets/map_icons.h"
#include "files/assets/meshes.h"
#include "files/assets/music.h"
#include "files/assets/particle_systems.h"
#include "files/assets/postfx.h"
#include "files/assets/scene_props.h"
#include "files/assets/scenes.h"
#include "files/assets/skins.h"
#include "files/assets/sounds.h"
#include "files/assets/tableau_materials.h"
#include "files/code/dialogs.h"
#include "files/code/menus.h"
#include "files/code/mission_templates.h"
#include "files/code/presentations.h"
#include "files/code/scripts.h"
#include "files/code/simple_triggers.h"
#include "files/code/triggers.h"
#include "files/entities/factions.h"
#include "files/entities/info_pages.h"
#include "files/entities/items.h"
#include "files/entities/parties.h"
#include "files/entities/party_templates.h"
#include "files/entities/quests.h"
#include "files/entities/skills.h"
#include "files/entities/strings.h"
#include "files/entities/troops.h"
#include "model/database.h"
#include "model/output.h"
#include "model/state.h"

namespace zce {
namespace {

// The row order does not set the order of work: SortedFileList sorts a copy of the names. Generate
// and IsGeneratedFile compare the first column exactly, so the names here must be spelled as the
// callers pass them.
const WriterEntry kWriters[] = {
    {"scripts.txt", "module_scripts.py", WriteScripts},
    {"simple_triggers.txt", "module_simple_triggers.py", WriteSimpleTriggers},
    {"mission_templates.txt", "module_mission_templates.py", WriteMissionTemplates},
    {"menus.txt", "module_game_menus.py", WriteMenus},
    {"triggers.txt", "module_triggers.py", WriteTriggers},
    {"conversation.txt", "module_dialogs.py", WriteDialogs},
    {"presentations.txt", "module_presentations.py", WritePresentations},
    {"item_kinds1.txt", "module_items.py", WriteItems},
    {"troops.txt", "module_troops.py", WriteTroops},
    {"parties.txt", "module_parties.py", WriteParties},
    {"party_templates.txt", "module_party_templates.py", WritePartyTemplates},
    {"factions.txt", "module_factions.py", WriteFactions},
    {"particle_systems.txt", "module_particle_systems.py", WriteParticleSystems},
    {"scenes.txt", "module_scenes.py", WriteScenes},
    {"scene_props.txt", "module_scene_props.py", WriteSceneProps},
    {"map_icons.txt", "module_map_icons.py", WriteMapIcons},
    {"meshes.txt", "module_meshes.py", WriteMeshes},
    {"quests.txt", "module_quests.py", WriteQuests},
    {"tableau_materials.txt", "module_tableau_materials.py", WriteTableauMaterials},
    {"music.txt", "module_music.py", WriteMusic},
    {"sounds.txt", "module_sounds.py", WriteSounds},
    {"strings.txt", "module_strings.py", WriteStrings},
    {"actions.txt", "module_animations.py", WriteAnimations},
    {"skills.txt", "module_skills.py", WriteSkills},
    {"skins.txt", "module_skins.py", WriteSkins},
    {"info_pages.txt", "module_info_pages.py", WriteInfoPages},
    {"postfx.txt", "module_postfx.py", WritePostEffects},
};
// Adding or dropping a row stops the build until this count is changed with it.
static_assert(std::size(kWriters) == 27);

// Orders names as if in lower case, for SortedFileList. The casts matter because tolower is
// undefined for a negative char. "scene_props.txt" sorts before "scenes.txt", since '_' (95) is
// less than 's' (115).
bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

// Through a temporary file, as every output: an interrupted or failed copy
// leaves the file that stood there before. Only a regular file is read, and
// the copy stops at the first write error.
bool CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::string& why) {
  // The error code overload keeps a missing or unreachable path from throwing; both end up as "is
  // not a regular file".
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
  OutputFile out(to);
  if (!out.ok()) {
    why = "could not be created in the output folder";
    return false;
  }
  char chunk[1 << 16];
  // The last read usually comes up short and fails, yet gcount still holds its bytes. A file of
  // 70000 bytes gives 65536, then 4464 with a failed read, then 0, which ends the loop.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    out.put(std::string_view(chunk, static_cast<size_t>(in.gcount())));
    if (out.failed()) break;
  }
  // Reaching the end also sets the fail bit, so bad() is what tells a real read error from a
  // normal end. Returning before Commit keeps a partial copy from replacing the old file.
  if (in.bad()) {
    why = "could not be read completely";
    return false;
  }
  // A write error that broke the loop arrives here too, as only read errors were sorted out above.
  if (!out.Commit()) {
    why = "could not be written to " + to.string();
    if (!Process().file_failure.empty()) why += " (" + Process().file_failure + ")";
    return false;
  }
  return true;
}

// CheckWriterFile has a branch for each of these names. A name added here needs one there as well,
// or its check ends as a file that cannot be opened.
constexpr const char* kWriterOnlyFiles[] = {"conversation.txt", "simple_triggers.txt", "info_pages.txt",
                                            "postfx.txt",       "skills.txt",          "skins.txt"};

}  // namespace

std::span<const WriterEntry> WriterTable() { return kWriters; }

// The list is built on the first call and kept in a function static, whose initialisation is
// thread-safe, so the returned span stays valid for later callers.
std::span<const std::string> SortedFileList() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const WriterEntry& e : kWriters) v.emplace_back(e.text_file);
    std::stable_sort(v.begin(), v.end(), LessIgnoringCase);
    return v;
  }();
  return names;
}

std::span<const char* const> WriterOnlyFiles() { return kWriterOnlyFiles; }

// The match is case-sensitive and looks at text file names, not at the Python names: "scripts.txt"
// is found, "Scripts.txt" and "module_scripts.py" are not.
bool IsGeneratedFile(std::string_view name) {
  return std::any_of(std::begin(kWriters), std::end(kWriters),
                     [&](const WriterEntry& e) { return name == e.text_file; });
}

// Finds the row for one text file and runs its writer. Success needs both a true result and a
// report without a file-level failure. Both why and report may be null, and why is set only when
// the result is false.
bool Generate(CModuleDatabase& database, const std::filesystem::path& output_folder, std::string_view text_file_name,
              std::string* why, LoadFailure* report) {
  ClearLocalNames();
  // Both fields outlast a single file, so they are reset first; otherwise the reason given below
  // could be that of an earlier file.
  Process().read_error = ErrorState{0, "No error."};
  Process().file_failure.clear();
  for (const WriterEntry& entry : kWriters) {
    if (text_file_name != entry.text_file) continue;
    // A row without a writer leaves the loop and is answered like an unknown name.
    if (!entry.writer) break;
    LoadFailure own;
    // A caller that passes no report still needs one here, because the success test asks it
    // whether the file failed as a whole.
    LoadFailure* sink = report ? report : &own;
    LoadReportScope scope(sink);
    bool ok = entry.writer(database, text_file_name, output_folder / entry.python_file) && !sink->FileFailed();
    // Done on success as well: a file can be written and still have damaged records in its report.
    if (*sink) sink->file = std::string(text_file_name);
    if (ok) return true;
    // The most specific reason wins: the first line of a file-level load failure, then the
    // recorded file failure, then a general message naming the Python file.
    if (why) {
      if (sink->FileFailed()) {
        *why = sink->Lines().front();
      } else {
        *why = Process().file_failure.empty() ? std::string(entry.python_file) + ": could not be written"
                                              : Process().file_failure;
      }
    }
    return false;
  }
  if (why) *why = std::string(text_file_name) + ": not a module file";
  return false;
}

// Returns true when the folder exists at the end, whether it stood there before or was created
// now. Missing parent folders are created too.
bool EnsureFolder(const std::filesystem::path& folder, std::string* why) {
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  // Three cases are kept apart: a missing path is created, an existing path that is no folder gets
  // its own error, and a failed lookup keeps the error it already has in ec.
  if (!std::filesystem::exists(folder, ec) && !ec) std::filesystem::create_directories(folder, ec);
  else if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
  // The folder is looked at again instead of using the result of create_directories, which is
  // false when the folder already exists, for instance because another process made it meanwhile.
  if (!ec && std::filesystem::is_directory(folder, ec)) return true;
  if (why) *why = folder.string() + ": could not be created: " + (ec ? ec.message() : "not a folder");
  return false;
}

// Returns an empty string when the folder can be used, otherwise the text to show. One known file
// is enough to accept it, so an incomplete module passes here.
std::string ModuleFolderProblem(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(folder, ec);
  // Tested before ec, because status can set ec for a missing path as well, and that case has its
  // own message.
  if (status.type() == std::filesystem::file_type::not_found) return folder.string() + ": no such module folder";
  if (ec) return folder.string() + ": " + ec.message();
  if (status.type() != std::filesystem::file_type::directory) return folder.string() + ": not a folder";
  // A lookup that fails counts as absent, since exists then returns false.
  auto present = [&](const char* name) { return std::filesystem::exists(folder / name, ec); };
  bool any = present("quick_strings.txt") || present("variables.txt");
  // Once one file is found, the short circuit skips the remaining disk lookups.
  for (const WriterEntry& e : kWriters) any = any || present(e.text_file);
  if (!any) return folder.string() + ": holds none of the module files (scripts.txt, troops.txt, ...)";
  return {};
}

// Reads one of the writer-only files through its loader and keeps no more than the outcome, the
// record count and the report. Names are compared exactly.
FileCheck CheckWriterFile(const CModuleDatabase& database, std::string_view text_file_name) {
  FileCheck check;
  const std::filesystem::path path = database.FilePath(text_file_name);
  LoadFailure* f = &check.report;
  // The loaders return lists of different types, hence the generic parameter. A null list means
  // the file was not read and leaves the count at its default; the list itself is gone after the
  // call.
  auto take = [&](const auto& list) {
    check.read = list != nullptr;
    if (list) check.records = list->size();
  };
  if (text_file_name == "conversation.txt") {
    std::optional<size_t> count = CheckDialogs(path, f);
    check.read = count.has_value();
    check.records = count.value_or(0);
  } else if (text_file_name == "simple_triggers.txt") {
    take(LoadSimpleTriggers(path, f));
  } else if (text_file_name == "info_pages.txt") {
    take(LoadInfoPages(path, f));
  } else if (text_file_name == "postfx.txt") {
    take(LoadPostEffects(path, f));
  } else if (text_file_name == "skills.txt") {
    take(LoadSkills(path, f));
  } else if (text_file_name == "skins.txt") {
    take(LoadSkins(path, f));
  }
  if (check.report) check.report.file = std::string(text_file_name);
  // Makes sure an unread file has a report, be it from a loader that gave no reason or from a name
  // that no branch handles.
  if (!check.read && !check.report) check.report = LoadFailure::Of(LoadFailure::Kind::kCannotOpen, std::string(text_file_name));
  return check;
}

namespace {

// What one writer left: its outcome and what it reported.
struct WriterOutcome {
  bool ok = false;
  std::string why;
  LoadFailure report;
  // Filled by pool workers from their own process state; empty after a run on the calling thread,
  // where nothing has to be carried over.
  std::vector<std::string> undeclared_coding;
  std::exception_ptr error;  // thrown on a worker, rethrown in order
};

WriterOutcome RunWriter(CModuleDatabase& database, const std::filesystem::path& folder, const std::string& name) {
  WriterOutcome outcome;
  outcome.ok = Generate(database, folder, name, &outcome.why, &outcome.report);
  return outcome;
}

// Runs the writers for names on a pool of threads, each with a process
// state of its own; hands each outcome to take on the calling thread, in
// the order of names.
void RunWritersSideBySide(CModuleDatabase& database, const std::filesystem::path& folder,
                          std::span<const std::string> names, const DecompileJobs& jobs,
                          const std::function<void(WriterOutcome&)>& take) {
  // Lookups build their maps lazily: build them before threads share them.
  for (const CollectionInfo& c : database.Collections()) {
    if (c.list) c.list->MapIds();
  }
  const size_t n = names.size();
  // The cost of a file is its size in bytes. When the size cannot be had it stays 0, so the file
  // does not count towards the limit and its writer reports the trouble.
  std::vector<uint64_t> cost(n, 0);
  for (size_t i = 0; i < n; ++i) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(database.FilePath(names[i]), ec);
    if (!ec) cost[i] = size;
  }
  std::vector<WriterOutcome> outcomes(n);
  std::vector<char> finished(n, 0);
  std::mutex mutex;
  std::condition_variable changed;
  size_t next = 0;
  uint64_t in_flight = 0;
  // Read here on the calling thread, because each worker starts with a fresh state that lacks the
  // setting.
  const bool quick_strings = Process().quick_string_text_mode;
  // Called with the mutex held. The test for next == n must come first, as it guards cost[next].
  // With a limit of 100 and 60 in flight, a file of 50 waits; one of 150 starts once nothing else
  // is in flight, so an oversized file cannot block the run. A limit of 0 means none.
  auto may_start = [&] {
    return next == n || in_flight == 0 || jobs.bytes_in_flight == 0 || in_flight + cost[next] <= jobs.bytes_in_flight;
  };
  auto work = [&] {
    // One state serves all the files this thread takes, so what a file leaves in it has to be
    // moved out before the next.
    ProcessState own;
    own.quick_string_text_mode = quick_strings;
    ProcessStateScope scope(own);
    for (;;) {
      std::unique_lock lock(mutex);
      changed.wait(lock, may_start);
      if (next == n) return;
      // The index is claimed and its cost added under the same lock, so no two workers get the
      // same file and the limit sees this one at once. The writing itself runs unlocked.
      const size_t i = next++;
      in_flight += cost[i];
      lock.unlock();
      WriterOutcome outcome;
      try {
        outcome = RunWriter(database, folder, names[i]);
      } catch (...) {
        // An exception leaving the thread function would end the program, so it is stored and
        // rethrown on the calling thread.
        outcome.error = std::current_exception();
      }
      outcome.undeclared_coding = std::move(own.undeclared_coding);
      // A moved-from vector has no specified content, so it is cleared before the next file adds
      // to it.
      own.undeclared_coding.clear();
      lock.lock();
      in_flight -= cost[i];
      outcomes[i] = std::move(outcome);
      finished[i] = 1;
      // Workers waiting for room and the calling thread waiting for a result share this condition,
      // so all must wake and test again.
      changed.notify_all();
    }
  };
  // Declared after everything the workers use: jthread joins on destruction, so the threads are
  // gone before the mutex and the outcomes are.
  std::vector<std::jthread> pool;
  for (unsigned t = 0; t < std::min<size_t>(jobs.threads, n); ++t) pool.emplace_back(work);
  for (size_t i = 0; i < n; ++i) {
    std::unique_lock lock(mutex);
    // Waits for this very index even when later files are done, which keeps the order of names.
    // Once finished is set, no worker touches that outcome again, so it is read without the lock.
    changed.wait(lock, [&] { return finished[i] != 0; });
    lock.unlock();
    if (outcomes[i].error) {
      {
        std::lock_guard stop(mutex);
        next = n;  // the writers still running finish; no new one starts
      }
      changed.notify_all();
      // Clearing the pool joins the threads, so no writer is still running when the exception
      // reaches the caller.
      pool.clear();
      std::rethrow_exception(outcomes[i].error);
    }
    take(outcomes[i]);
    outcomes[i] = WriterOutcome{};  // its report can be large
  }
}

}  // namespace

// Writes every table file to the output folder, then copies variables.txt. Failures of single
// files are collected, not thrown, so one bad file does not stop the others.
DecompileResult DecompileAll(CModuleDatabase& database, const std::filesystem::path& output_folder,
                             const DecompileProgress& progress, const DecompileJobs& jobs) {
  DecompileResult result;
  // Must be set before the writers start, since the pool copies it into each worker's state.
  Process().quick_string_text_mode = true;
  result.output_folder = output_folder.empty() ? database.folder / "source_res" : output_folder;
  // A folder that cannot be made is noted in the result and the run goes on.
  EnsureFolder(result.output_folder, &result.folder_failure);

  std::span<const std::string> names = SortedFileList();
  result.total = names.size();
  size_t done = 0;
  auto take = [&](WriterOutcome& outcome) {
    const std::string& name = names[done];
    if (outcome.ok) {
      ++result.written;
    } else {
      result.failures.emplace_back(name, outcome.why);
    }
    // A file that failed as a whole is in failures; its damaged records here.
    std::vector<std::string> lines = outcome.report.Lines();
    // The first line of a file-level failure is already in failures through why, so it is skipped
    // here. A failed file with three lines adds two problems; a written file with three damaged
    // records adds three.
    for (size_t i = outcome.report.FileFailed() ? 1 : 0; i < lines.size(); ++i) {
      result.problems.push_back(std::move(lines[i]));
    }
    // Joins what the workers noted to the state of the calling thread, in the order of names.
    for (std::string& file : outcome.undeclared_coding) Process().undeclared_coding.push_back(std::move(file));
    if (progress) progress(name, outcome.ok && !outcome.report, ++done, names.size());
  };
  if (jobs.threads <= 1) {
    for (const std::string& name : names) {
      WriterOutcome outcome = RunWriter(database, result.output_folder, name);
      take(outcome);
    }
  } else {
    RunWritersSideBySide(database, result.output_folder, names, jobs, take);
  }
  bool copied = false;
  // The copy is made only when no writer failed; damaged records alone do not prevent it.
  if (result.failures.empty()) {
    std::string why;
    copied = CopyReplacing(database.FilePath("variables.txt"), result.output_folder / "variables.txt", why);
    if (!copied) result.problems.push_back("variables.txt: " + why);
  }
  // Stricter than the count of written files: all 27 can be written and the result still not be
  // ok, because of one damaged record or a failed copy.
  const bool all_ok = result.failures.empty() && copied && result.problems.empty();
  result.ok = all_ok;
  result.message = std::string(all_ok ? kDecompileDone : kDecompileFailed) + result.output_folder.string();
  return result;
}

// With one failure the line reads like "26 of 27 files written; failed: troops.txt (reason)";
// further failures follow after commas. Damaged records are not mentioned.
std::string DecompileSummary(const DecompileResult& result) {
  std::string line = std::to_string(result.written) + " of " + std::to_string(result.total) + " files written";
  for (size_t i = 0; i < result.failures.size(); ++i) {
    line += i == 0 ? "; failed: " : ", ";
    line += result.failures[i].first + " (" + result.failures[i].second + ")";
  }
  return line;
}

}  // namespace zce
