/*
 * Loads quick string records, each an id token followed by a text token. The load mode is ignored,
 * so the text is filled in even when only names are asked for.
 */
#include "files/entities/quick_strings.h"

#include "files/module_files.h"
#include "model/context.h"
#include "model/display_text.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

Loaded<CModuleQuickString> LoadQuickStrings(const ConversionContext& context, const std::filesystem::path& path,
                                            LoadMode /*mode: one form*/) {
  return LoadRecords<CModuleQuickString>(
      path, kQuickStringsLayout, context.code_page,
      [&code_page = context.code_page](std::string_view record_text,
                                       int32_t index) -> std::unique_ptr<CModuleQuickString> {
        TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
        // A record without tokens gives no object, while one with an id alone is kept with an
        // empty text.
        if (!cursor.HasToken()) return nullptr;
        auto record = std::make_unique<CModuleQuickString>();
        record->index = index;
        record->id = std::string(cursor.Next());
        if (cursor.HasToken()) record->text = DisplayText(cursor.Next(), code_page);
        return record;
      });
}

}  // namespace zce
