// What a thread keeps from one record or block to the next (notes, buffers,
// caches), without a thread_local destructor: glibc registers such a
// destructor on a thread's first use and ends the process, uncatchably, when
// it cannot get memory for that. A thread that sets up a ThreadScratch owns
// its objects, made on first use (std::bad_alloc, like any allocation) and
// freed when the scratch ends; a thread with none falls back to thread_local.
#pragma once

#include <memory>
#include <vector>

namespace zce {

class ThreadScratch {
 public:
  ThreadScratch() : previous_(current_) { current_ = this; }
  ~ThreadScratch() {
    current_ = previous_;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) it->destroy(it->object);
  }
  ThreadScratch(const ThreadScratch&) = delete;
  ThreadScratch& operator=(const ThreadScratch&) = delete;

  // This thread's T.
  template <class T>
  static T& Get() {
    ThreadScratch* scratch = current_;
    if (scratch == nullptr) {
      thread_local T fallback;
      return fallback;
    }
    for (const Entry& entry : scratch->entries_) {
      if (entry.key == &Key<T>) return *static_cast<T*>(entry.object);
    }
    scratch->entries_.reserve(scratch->entries_.size() + 1);
    auto made = std::make_unique<T>();
    scratch->entries_.push_back({&Key<T>, made.get(), [](void* object) { delete static_cast<T*>(object); }});
    return *made.release();
  }

 private:
  struct Entry {
    const void* key;
    void* object;
    void (*destroy)(void*);
  };
  template <class T>
  static constexpr char Key = 0;

  std::vector<Entry> entries_;
  ThreadScratch* previous_;
  static inline thread_local ThreadScratch* current_ = nullptr;
};

}  // namespace zce
