/*
 * Fills the database from a module folder, taking the files and their loaders from the table in
 * module_files.def. LoadModule expands that table into one task per file, each bound to its own
 * collection, then runs the tasks in turn or hands them to LoadSideBySide, whose threads pick from
 * a shared waiting list within a byte budget. Failures are gathered after the loads have ended, in
 * table order, so the threading does not show in them. Collections expands the same table again to
 * list what the database holds.
 */
#include "files/load_sequence.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>


#include "files/assets/animations.h"
#include "files/assets/map_icons.h"
#include "files/assets/meshes.h"
#include "files/assets/music.h"
#include "files/assets/particle_systems.h"
#include "files/assets/scene_props.h"
#include "files/assets/scenes.h"
#include "files/assets/sounds.h"
#include "files/assets/tableau_materials.h"
#include "files/code/menus.h"
#include "files/code/mission_templates.h"
#include "files/code/presentations.h"
#include "files/code/scripts.h"
#include "files/code/triggers.h"
#include "files/entities/factions.h"
#include "files/entities/items.h"
#include "files/entities/parties.h"
#include "files/entities/party_templates.h"
#include "files/entities/quests.h"
#include "files/entities/quick_strings.h"
#include "files/entities/strings.h"
#include "files/entities/troops.h"
#include "files/entities/variables.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/thread_scratch.h"

namespace zce {

namespace {

// One file of the load, its failure and what it threw.
struct LoadTask {
  const char* file = nullptr;
  std::function<void(LoadFailure&)> run;
  // Orders a side-by-side load; 0 when the size could not be read.
  uint64_t size = 0;
  uint64_t cost = 0;
  LoadFailure failure;
  std::exception_ptr error;
};

// The window over a file read in pieces, and what its loader holds beside.
constexpr uint64_t kLoadWindow = 2'000'000;

// What a load reads at once: a token-stream file whole, another a window.
uint64_t LoadCost(const char* file, uint64_t size) {
  // A token stream of 5,000,000 bytes costs 7,000,000, another file of that size 4,000,000. A file
  // that has no row or no layout counts as read in pieces.
  const ModuleFile* row = FindModuleFile(file);
  const bool whole = row && row->layout && row->layout->framing == Framing::kTokenStream;
  return (whole ? size : std::min(size, kLoadWindow)) + kLoadWindow;
}

// The tasks on up to jobs.threads threads, the calling thread one of them,
// the largest files first. A thread that cannot start leaves the others to
// do its share; after a throw no other load starts.
void LoadSideBySide(std::vector<LoadTask>& tasks, const LoadJobs& jobs) {
  std::vector<size_t> waiting(tasks.size());
  for (size_t i = 0; i < tasks.size(); ++i) waiting[i] = i;
  std::stable_sort(waiting.begin(), waiting.end(), [&](size_t a, size_t b) { return tasks[a].size > tasks[b].size; });
  std::mutex mutex;
  std::condition_variable changed;
  uint64_t in_flight = 0;
  // Needs the mutex held. With nothing in flight the first waiting file is taken whatever its
  // cost, so one above the budget runs alone instead of never. Otherwise it is the first in size
  // order that still fits: with 7,000,000 of 10,000,000 in flight, a cost of 5,000,000 is passed
  // over and one of 3,000,000 taken.
  auto fitting = [&] {
    if (in_flight == 0 || jobs.bytes == 0) return waiting.begin();
    return std::find_if(waiting.begin(), waiting.end(),
                        [&](size_t i) { return in_flight + tasks[i].cost <= jobs.bytes; });
  };
  auto work = [&] {
    ThreadScratch scratch;
    for (;;) {
      std::unique_lock lock(mutex);
      // Sleeps while files wait but none fits; a load that ends frees its bytes and wakes it.
      changed.wait(lock, [&] { return waiting.empty() || fitting() != waiting.end(); });
      if (waiting.empty()) return;
      const auto it = fitting();
      LoadTask& task = tasks[*it];
      waiting.erase(it);
      // Reserved before the lock is released, so that no other thread counts the same bytes as
      // free.
      in_flight += task.cost;
      lock.unlock();
      try {
        task.run(task.failure);
      } catch (...) {
        // An exception leaving a helper thread would end the program, so it is kept for LoadModule
        // to rethrow.
        task.error = std::current_exception();
      }
      lock.lock();
      in_flight -= task.cost;
      if (task.error) waiting.clear();
      // Wakes all of them: the freed bytes may admit several loads, and an emptied list must end
      // every waiting thread.
      changed.notify_all();
    }
  };
  std::vector<std::jthread> pool;
  const size_t helpers = std::min<size_t>(jobs.threads, tasks.size()) - 1;
  for (size_t t = 0; t < helpers; ++t) {
    try {
      pool.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  // Joins the helpers, so that no task is still being written when the caller reads the results.
  pool.clear();
}

// A collection kept as its loader gave it.
template <class List>
List Whole(List list) {
  return list;
}

}  // namespace

bool LoadModule(CModuleDatabase& database, const ConversionContext& context, const std::filesystem::path& folder,
                LoadDepth depth, const LoadJobs& jobs) {
  database.Clear();
  database.folder = folder;
  // Each load fills its own collection; a failed file is remembered. A
  // truncated file keeps the records it has but fails the load.
  std::vector<LoadTask> tasks;
  auto step = [&database, &tasks](auto& collection, const char* file, auto load) {
    LoadTask& task = tasks.emplace_back();
    task.file = file;
    // Takes the failure as an argument instead of capturing task, whose address may change when a
    // later emplace_back makes tasks grow.
    task.run = [&database, &collection, file, load](LoadFailure& failure) {
      collection = load(database.FilePath(file), failure);
      // A loader that gives neither records nor a reason must still fail the load.
      if (!collection && !failure) failure = LoadFailure::Of(LoadFailure::Kind::kCannotOpen, file);
    };
  };
  const LoadMode names_mode = depth == LoadDepth::kChecked ? LoadMode::kChecked : LoadMode::kNamesOnly;
  const LoadMode whole_mode = depth == LoadDepth::kNamesOnly ? LoadMode::kNamesOnly : LoadMode::kFull;
// The loader's records in mode, kept as make makes them.
#define LOAD_AS(member, loader, mode, make)                                                            \
  [&](const char* file) {                                                                              \
    step(database.member, file, [&context, as = mode](const std::filesystem::path& p, LoadFailure& f) { \
      auto loaded = loader(context, p, as);                                                            \
      f = std::move(loaded.report);                                                                    \
      return make(std::move(loaded.records));                                                          \
    });                                                                                                \
  }
#define NAMES(member, loader) LOAD_AS(member, loader, names_mode, NamesOf)
// Passes kFull whatever the depth.
#define FULL(member, loader) LOAD_AS(member, loader, LoadMode::kFull, Whole)
#define FULL_OR_NAMES(member, loader) LOAD_AS(member, loader, whole_mode, Whole)
#define WRITER_ONLY(loader) [](const char*) {}
// The load column names one of the macros above; calling the lambda it makes only queues a task,
// and nothing is read yet.
#define MODULE_FILE(layout, text, first_line, framing, counts, python, writer, memory, load) load(text);
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef WRITER_ONLY
#undef FULL_OR_NAMES
#undef FULL
#undef LOAD_AS
#undef NAMES
  if (jobs.threads <= 1) {
    for (LoadTask& task : tasks) task.run(task.failure);
  } else {
    for (LoadTask& task : tasks) {
      std::error_code ec;
      const uintmax_t size = std::filesystem::file_size(database.FilePath(task.file), ec);
      // A file of unknown size sorts last but still runs, so that its loader can report it.
      task.size = ec ? 0 : size;
      task.cost = LoadCost(task.file, task.size);
    }
    LoadSideBySide(tasks, jobs);
    for (LoadTask& task : tasks) {
      // Of several throws, the first in table order is passed on.
      if (task.error) std::rethrow_exception(task.error);
    }
  }
  // In table order, whatever order the files were loaded in.
  for (LoadTask& task : tasks) {
    if (!task.failure) continue;
    task.failure.file = task.file;
    database.failures.push_back(std::move(task.failure));
  }
  return database.failures.empty();
}

// The list pointers are borrowed from the database; the next LoadModule replaces the collections
// and leaves them stale.
std::vector<CollectionInfo> Collections(const CModuleDatabase& database) {
  std::vector<CollectionInfo> collections;
#define NAMES(member, loader) [&](const char* file) { collections.push_back({file, database.member.get()}); }
#define FULL(member, loader) NAMES(member, loader)
#define FULL_OR_NAMES(member, loader) NAMES(member, loader)
#define WRITER_ONLY(loader) [](const char*) {}
#define MODULE_FILE(layout, text, first_line, framing, counts, python, writer, memory, load) load(text);
#include "files/tables/module_files.def"
#undef MODULE_FILE
#undef WRITER_ONLY
#undef FULL_OR_NAMES
#undef FULL
#undef NAMES
  return collections;
}

}  // namespace zce
