// What the record being read ran into, noted from inside its parse.
#pragma once

#include <cstdint>
#include <string>

namespace zce {

// The record being read asked for a token past its end.
void NoteRecordRanOut();
// A cursor was asked for a token past the end of its text: whether the last
// record of a file was cut is told by its fields, not by its line break.
void NoteAskedPastEnd();

// What the record being read ran into, gathered by the loader frame into
// record problems: blocks that could not be read, numbers that do not fit,
// tokens that ran out.
struct RecordNotes {
  int32_t block_failures = 0;
  int32_t block_line = 0;
  const char* block_message = nullptr;
  std::string unfit_number;
  std::string damaged_number;
  bool ran_out = false;
  bool asked_past_end = false;
};
RecordNotes& Notes();
void NoteBlockFailure(int32_t line, const char* message);
// The record being read asked for a field its text does not hold.
inline bool FieldsRanOut() { return Notes().asked_past_end || Notes().ran_out; }

}  // namespace zce
