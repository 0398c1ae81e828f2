/*
 * Empties the database and answers lookups by file name or operand tag. The collections and the
 * tag cases are expanded from .def tables, so a new row there needs no edit here.
 */
#include "model/database.h"


namespace zce {
namespace {

// Chosen for rows whose collection is NO_COLLECTION, which have no get() to call.
constexpr const RecordListBase* ListOf(std::nullptr_t) { return nullptr; }
template <class T>
const RecordListBase* ListOf(const ListPtr<T>& list) {
  return list.get();
}

}  // namespace

CModuleDatabase::CModuleDatabase() = default;

CModuleDatabase::~CModuleDatabase() { Clear(); }

void CModuleDatabase::Clear() {
#define COLLECTION(member, type) member.reset();
#include "model/tables/collections.def"
#undef COLLECTION
  failures.clear();
}

// The pointer refers into failures, so adding a failure or calling Clear can invalidate it.
const LoadFailure* CModuleDatabase::FailureFor(std::string_view file_name) const {
  for (const LoadFailure& f : failures)
    if (f.file == file_name) return &f;
  return nullptr;
}

const RecordListBase* CModuleDatabase::CollectionForTag(int tag) const {
  switch (tag) {
#define NO_COLLECTION nullptr
#define OPERAND_TAG(name, number, collection, found_prefix, fallback_prefix) \
  case number:                                                               \
    return ListOf(collection);
#include "model/tables/operand_tags.def"
#undef OPERAND_TAG
#undef NO_COLLECTION
  }
  return nullptr;
}

}  // namespace zce
