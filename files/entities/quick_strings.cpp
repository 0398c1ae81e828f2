#include "files/entities/quick_strings.h"

#include "model/context.h"

namespace zce {

std::unique_ptr<RecordList<CModuleQuickString>> LoadQuickStrings(const ConversionContext& context,
                                                                 const std::filesystem::path& path,
                                                                 LoadFailure* failure) {
  FrameLayout frame;  // no header word: the count is on the first line
  frame.framing = Framing::kLines;
  frame.lines = 1;
  return LoadRecords<CModuleQuickString>(
      path, frame, context.code_page, failure,
      [&code_page = context.code_page](std::string_view record_text,
                                       int32_t index) -> std::unique_ptr<CModuleQuickString> {
        TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
        if (!cursor.HasToken()) return nullptr;
        auto record = std::make_unique<CModuleQuickString>();
        record->index = index;
        record->id = std::string(cursor.Next());
        if (cursor.HasToken()) record->text = DisplayText(cursor.Next(), code_page);
        return record;
      });
}

}  // namespace zce
