// Why a module file gave no list, or only part of one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zce {

// A record the file declares but that could not be read as it stands.
struct RecordProblem {
  int32_t record = 0;  // 1-based among the declared records
  int32_t line = 0;    // 1-based line the record begins on
  std::string reason;
};

// Why a file gave no list, or only part of one (kTruncated: the text ends
// before the records its count line declares; kExtraRecords: records follow
// the declared ones), and the records that could not be read. Front ends
// print Lines().
struct LoadFailure {
  enum class Kind { kNone, kCannotOpen, kShortRead, kWrongHeader, kTooLarge, kTruncated, kBadCount, kExtraRecords, kZeroByte };
  Kind kind = Kind::kNone;
  std::string file;  // file name as given to the loader
  int32_t declared = 0;  // kTruncated, kExtraRecords: the record count of the file
  int32_t present = 0;   // kTruncated: record texts before the end (empty ones included)
  std::string system_reason = {};  // kCannotOpen, kShortRead: the system's words ("No such file or directory")
  std::string detail;  // kBadCount: what is wrong with the count line
  int32_t line = 0;    // kZeroByte: the line of the first zero byte
  std::vector<RecordProblem> records;  // in file order, at most kMaxRecordProblems
  int32_t records_left_off = 0;        // problems beyond that

  static constexpr size_t kMaxRecordProblems = 100;

  static LoadFailure Of(Kind kind, std::string file) {
    LoadFailure failure;
    failure.kind = kind;
    failure.file = std::move(file);
    return failure;
  }

  explicit operator bool() const { return kind != Kind::kNone || !records.empty(); }
  // The file as a whole could not be read as declared.
  bool FileFailed() const { return kind != Kind::kNone; }
  // "could not be opened: Is a directory", ...; "N damaged records" when only records failed
  std::string Reason() const;
  std::string Describe() const;  // "<file>: <reason>"
  // One line per problem: the file's own, then "<file>: record N (line L): <reason>".
  std::vector<std::string> Lines() const;
  void AddRecordProblem(int32_t record, int32_t line, std::string reason);
};

void ReportBadCount(LoadFailure* failure, std::string file, std::string why);

// Records a kTruncated failure when missing (declared records the text did
// not reach) is above 0; returns whether it did.
bool ReportMissingRecords(LoadFailure* failure, const std::filesystem::path& path, int32_t declared, int32_t missing);

}  // namespace zce
