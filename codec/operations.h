// In-memory operation blocks and the two Text_Code readers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "codec/error_state.h"
#include "model/token_cursor.h"

namespace zce {

inline constexpr int kMaxParameters = 20;
inline constexpr uint32_t kNegFlag = 0x80000000u;
inline constexpr uint32_t kThisOrNextFlag = 0x40000000u;

// Operands of one operation. Nearly every operation has three or fewer, so
// those are held inline; big modules have millions of operations.
class ParameterList {
 public:
  static constexpr uint16_t kInline = 3;

  ParameterList() = default;
  ParameterList(std::initializer_list<int64_t> values) {
    reserve(values.size());
    for (int64_t v : values) push_back(v);
  }
  ParameterList(const ParameterList& other) { *this = other; }
  ParameterList(ParameterList&& other) noexcept { *this = std::move(other); }
  ParameterList& operator=(const ParameterList& other) {
    if (this == &other) return *this;
    clear();
    reserve(other.size_);
    std::copy(other.begin(), other.end(), data());
    size_ = other.size_;
    return *this;
  }
  ParameterList& operator=(ParameterList&& other) noexcept {
    if (this == &other) return *this;
    Release();
    size_ = other.size_;
    capacity_ = other.capacity_;
    if (other.OnHeap()) {
      heap_ = other.heap_;
    } else {
      std::copy(other.inline_, other.inline_ + other.size_, inline_);
    }
    other.size_ = 0;
    other.capacity_ = kInline;
    return *this;
  }
  ~ParameterList() { Release(); }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  int64_t* data() { return OnHeap() ? heap_ : inline_; }
  const int64_t* data() const { return OnHeap() ? heap_ : inline_; }
  int64_t& operator[](size_t i) { return data()[i]; }
  int64_t operator[](size_t i) const { return data()[i]; }
  int64_t* begin() { return data(); }
  int64_t* end() { return data() + size_; }
  const int64_t* begin() const { return data(); }
  const int64_t* end() const { return data() + size_; }

  void reserve(size_t n) {
    if (n <= capacity_) return;
    auto* grown = new int64_t[n];
    std::copy(begin(), end(), grown);
    Release();
    heap_ = grown;
    capacity_ = static_cast<uint16_t>(n);
  }
  void push_back(int64_t value) {
    if (size_ == capacity_) reserve(size_t{capacity_} * 2);
    data()[size_++] = value;
  }
  void emplace_back(int64_t value) { push_back(value); }
  void clear() { size_ = 0; }
  bool operator==(const ParameterList& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

 private:
  bool OnHeap() const { return capacity_ > kInline; }
  void Release() {
    if (OnHeap()) delete[] heap_;
    capacity_ = kInline;
  }

  uint16_t size_ = 0;
  uint16_t capacity_ = kInline;
  union {
    int64_t inline_[kInline] = {};
    int64_t* heap_;
  };
};

struct CModuleCommand {
  uint32_t opcode = 0;  // flags included
  ParameterList parameters;
  int32_t parameter_count() const { return static_cast<int32_t>(parameters.size()); }
};

using OperationList = std::vector<CModuleCommand>;
// Null means "no list"; the reader's error says whether that is an error.
using OperationListPtr = std::unique_ptr<OperationList>;

// Every reader leaves in error the operation that could not be read and why,
// or line 0, "No Error" and not failed (a missing or empty block is no error).

// File form: a count, then the operations; starts at the cursor's current token.
OperationListPtr ReadOperations(TokenCursor& cursor, ErrorState& error);
// The same reading, one operation at a time and nothing kept, for blocks too
// large to hold: false where ReadOperations gives no list.
bool VisitOperations(TokenCursor& cursor, ErrorState& error, const std::function<void(const CModuleCommand&)>& visit);
// Page form, one operation at a time: false when it cannot be read.
bool VisitOperationsFromText(std::string_view text, ErrorState& error,
                             const std::function<void(const CModuleCommand&)>& visit);
// Page form: no count.
OperationListPtr ReadOperationsFromText(std::string_view text, ErrorState& error);
// A block cut from a module file, in page text: its count, then exactly that
// many operations and nothing after them. Null for any other text.
OperationListPtr ReadCountedOperationsFromText(std::string_view text);

// Destroys a list and its commands; a null list is ignored.
inline void FreeOperationList(OperationListPtr& list) { list.reset(); }

}  // namespace zce
