#include "model/record_walk.h"

#include <algorithm>

#include "model/text_out.h"

namespace zce {

void RecordWalk::KeepLineStarts(std::string_view text) {
  for (size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
    line_starts_.push_back(static_cast<uint32_t>(i + 1));
  }
  line_starts_.shrink_to_fit();
}

int32_t RecordWalk::LineOf(size_t offset) {
  if (!line_starts_.empty()) {
    return static_cast<int32_t>(std::upper_bound(line_starts_.begin(), line_starts_.end(), offset) -
                                line_starts_.begin()) + 1;
  }
  std::string_view text = text_;
  offset = std::min(offset, text.size());
  if (!line_known_) {
    line_ = window_line_ ? window_line_() : 1;
    line_offset_ = 0;
    line_known_ = true;
  }
  if (offset < line_offset_) {
    line_offset_ = 0;
    line_ = 1;
  }
  line_ += static_cast<int32_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(line_offset_),
                                           text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  line_offset_ = offset;
  return line_;
}

void RecordWalk::Rebase(std::string_view text) {
  text_ = text;
  line_known_ = false;
  record_offset_ = SIZE_MAX;
}

void RecordWalk::KeepRecordLine() {
  record_line_ = RecordLine();
  record_offset_ = SIZE_MAX;
}

int32_t RecordWalk::RecordLine() { return record_offset_ == SIZE_MAX ? record_line_ : LineOf(record_offset_); }

void RecordWalk::Begin(size_t offset) {
  ++record_;
  record_offset_ = offset;
  record_line_ = 0;
  RecordNotes& notes = Notes();
  notes.block_failures = 0;
  notes.unfit_number.clear();
  notes.damaged_number.clear();
  notes.ran_out = false;
  notes.asked_past_end = false;
}

void RecordWalk::End() {
  RecordNotes& notes = Notes();
  if (!failure_) return;
  if (notes.block_failures == 0 && notes.unfit_number.empty() && notes.damaged_number.empty() && !notes.ran_out) return;
  int32_t line = RecordLine();
  if (notes.block_failures > 0) {
    failure_->AddRecordProblem(record_, line,
                               "an operation block cannot be read: " +
                                   ErrorLineText(notes.block_line, notes.block_message ? notes.block_message : ""));
  }
  if (!notes.damaged_number.empty()) {
    failure_->AddRecordProblem(record_, line, "the number field \"" + notes.damaged_number + "\" is not a decimal number");
  }
  if (!notes.unfit_number.empty()) {
    failure_->AddRecordProblem(record_, line, "the number " + notes.unfit_number.substr(0, 64) + " does not fit its field");
  }
  if (notes.ran_out) failure_->AddRecordProblem(record_, line, "ends before all its fields");
  if (failure_->file.empty()) failure_->file = file_;
}

void RecordWalk::CutShort() {
  if (!failure_ || record_ == 0) return;
  // Said once, even when what the record ran into was already said.
  constexpr std::string_view kReason = "the file ends inside this record";
  if (!failure_->records.empty() && failure_->records.back().record == record_ &&
      (failure_->records.back().reason == kReason || failure_->records.back().reason == "ends before all its fields")) {
    return;
  }
  failure_->AddRecordProblem(record_, RecordLine(), std::string(kReason));
  if (failure_->file.empty()) failure_->file = file_;
}

void RecordWalk::Finish(int32_t missing, bool text_left) {
  if (!failure_) return;
  if (ReportMissingRecords(failure_, file_, count_, missing)) return;
  if (text_left) {
    failure_->kind = LoadFailure::Kind::kExtraRecords;
    failure_->file = file_;
    failure_->declared = count_;
  }
}

}  // namespace zce
