/*
 * Fills in and words the report on a file that did not load whole. The Report functions and
 * AddRecordProblem store the facts; Reason then chooses its wording by kind, and Describe and
 * Lines put the file name in front. A failure of the file and problems of single records can stand
 * in one report together.
 */
#include "model/load_failure.h"

#include "model/platform.h"

namespace zce {

std::string LoadFailure::Reason() const {
  const std::string why = system_reason.empty() ? std::string() : ": " + system_reason;
  switch (kind) {
    case Kind::kNone: {
      if (records.empty()) return "loaded";
      // Problems past the cap count too: 100 kept and 3 left off give "103 damaged records".
      const size_t damaged = records.size() + static_cast<size_t>(records_left_off);
      return std::to_string(damaged) + (damaged == 1 ? " damaged record" : " damaged records");
    }
    case Kind::kCannotOpen: return "could not be opened" + why;
    case Kind::kShortRead: return "could not be read completely" + why;
    case Kind::kWrongHeader: return "does not begin with its header word";
    case Kind::kTooLarge: return "is too large to read (over 1 GiB)";
    case Kind::kTruncated:
      return "ends after " + std::to_string(present) + " of its " + std::to_string(declared) + " declared records";
    case Kind::kBadCount: return detail;
    case Kind::kExtraRecords: return "holds more records than the " + std::to_string(declared) + " it declares";
    case Kind::kZeroByte: return "holds a zero byte on line " + std::to_string(line);
  }
  return "unknown";
}

void LoadFailure::AddRecordProblem(int32_t record, int32_t line, std::string reason) {
  // Past the cap only the number grows, so a badly damaged file cannot swell the report.
  if (records.size() >= kMaxRecordProblems) {
    ++records_left_off;
    return;
  }
  records.push_back(RecordProblem{record, line, std::move(reason)});
}

std::vector<std::string> LoadFailure::Lines() const {
  std::vector<std::string> lines;
  // With no failure and no record problems the list stays empty, although Reason would say
  // "loaded".
  if (kind != Kind::kNone) lines.push_back(file + ": " + Reason());
  for (const RecordProblem& p : records) {
    lines.push_back(file + ": record " + std::to_string(p.record) + " (line " + std::to_string(p.line) +
                    "): " + p.reason);
  }
  if (records_left_off > 0) {
    lines.push_back(file + ": " + std::to_string(records_left_off) + " more damaged records");
  }
  return lines;
}

bool ReportMissingRecords(LoadFailure* failure, const std::filesystem::path& path, int32_t declared, int32_t missing) {
  if (missing <= 0) return false;
  if (failure) {
    // Other fields are left alone, so record problems already gathered survive. With 10 declared
    // and 3 missing, present becomes 7.
    failure->kind = LoadFailure::Kind::kTruncated;
    failure->file = PathToUtf8(path.filename());
    failure->declared = declared;
    failure->present = declared - missing;
  }
  return true;
}

std::string LoadFailure::Describe() const { return file + ": " + Reason(); }

// Starts from an empty report, so unlike ReportMissingRecords it drops record problems noted
// before.
void ReportBadCount(LoadFailure* failure, std::string file, std::string why) {
  if (!failure) return;
  *failure = LoadFailure{};
  failure->kind = LoadFailure::Kind::kBadCount;
  failure->file = std::move(file);
  failure->detail = std::move(why);
}

}  // namespace zce
