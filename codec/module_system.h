// Names from the user's own module-system source folder.
//
// A modder's headers may add operations, spell some differently, and their
// module_constants.py names slots of their own, or lacks some of ours.
// ModuleSystemNames holds what header_operations.py, module_constants.py and
// the other header_*.py files of one folder define, read as plain
// `name = integer` lines only (the files are never run).
//
// The names belong to the conversion context: a front end loads them once
// and sets them as each command's context.module_system; the operation name
// and code lookups of the formatter and the parser and the constant searches
// of the operand naming consult them. When there are none (the default)
// those lookups cost one pointer test and print exactly what the built-in
// tables give.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "codec/naming.h"
#include "codec/vocabulary.h"

namespace zce {

// Why a module-system folder could not be used: the file and the reason.
struct ModuleSystemFailure {
  std::string file;
  std::string reason;
  std::string Describe() const { return file + ": " + reason; }
};

// One `name = integer` line.
struct Assignment {
  std::string name;
  int64_t value;  // bit pattern for hex values above 2^63 - 1
};

// The assignments of a Python source text in file order. Lines of any other
// shape (expressions, indented lines, values that do not fit 64 bits) are skipped.
std::vector<Assignment> ReadAssignments(std::string_view text);

class ModuleSystemNames {
 public:
  // Operations from header_operations.py's assignments, constants from
  // module_constants.py's; headers holds those of every header_*.py file.
  ModuleSystemNames(const std::vector<Assignment>& operations, const std::vector<Assignment>& constants,
                    const std::vector<Assignment>& headers = {});
  ModuleSystemNames(const ModuleSystemNames&) = delete;
  ModuleSystemNames& operator=(const ModuleSystemNames&) = delete;

  // The name the user's header gives the opcode where it decides the name;
  // nullptr where the built-in name stands. An empty name means the number
  // is printed (the built-in name means another operation in the header).
  const std::string* OperationName(uint32_t code) const;
  // The header's opcode for a name; nothing when the header lacks the name.
  std::optional<uint32_t> OperationCode(std::string_view name) const;

  // The user's value of a constant (its last definition).
  std::optional<int64_t> ConstantValue(std::string_view name) const;
  // Rows that value-to-name searches scan, first match wins: the user's
  // constants in file order, then the built-in constant name rows that the
  // folder defines with the same value (in a header_*.py file): a name the
  // user's module lacks would not compile there.
  std::span<const ConstRow> ConstantSearchRows() const { return search_rows_; }
  // Whether the folder defines name with value: module_constants.py's last
  // definition when it has one, else any definition in a header_*.py file.
  bool Defines(std::string_view name, int64_t value) const;
  // The slot names those rows give, built with the names.
  const SlotNames& Slots() const { return *slots_; }

  // The folder holds module_my_mod_set.py, which some generated preambles
  // import.
  bool holds_my_mod_set = false;
  // Where the names were read.
  std::filesystem::path folder;

  // Distinct for every object made, so caches can tell which names they hold.
  uint64_t Generation() const { return generation_; }

 private:
  std::unordered_map<uint32_t, std::string> name_by_code_;
  // Looked up by string_view without a copy.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> code_by_name_;
  std::vector<Assignment> constants_;  // last definitions, in file order
  std::unordered_map<std::string_view, int64_t> constant_by_name_;
  std::vector<ConstRow> search_rows_;
  std::unordered_multimap<std::string, int64_t, NameHash, std::equal_to<>> header_values_;
  std::unique_ptr<const SlotNames> slots_;
  uint64_t generation_;
};

// Reads header_operations.py, module_constants.py and the other header_*.py
// files of the folder; the first two must hold assignments.
std::variant<std::unique_ptr<ModuleSystemNames>, ModuleSystemFailure> LoadModuleSystemNames(
    const std::filesystem::path& folder);

}  // namespace zce
