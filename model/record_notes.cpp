#include "model/record_notes.h"

#include "model/thread_scratch.h"

namespace zce {

// What the record being read ran into, from the block readers and the token
// cursor down inside a record's parse up to the loader frame around it. Per
// thread, so that loads side by side note apart; the frame clears it for
// each record.
RecordNotes& Notes() { return ThreadScratch::Get<RecordNotes>(); }

void NoteRecordRanOut() { Notes().ran_out = true; }

void NoteAskedPastEnd() { Notes().asked_past_end = true; }

void NoteBlockFailure(int32_t line, const char* message) {
  RecordNotes& notes = Notes();
  ++notes.block_failures;
  notes.block_line = line;
  notes.block_message = message;
}

}  // namespace zce
