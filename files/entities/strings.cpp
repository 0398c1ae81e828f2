#include "files/entities/strings.h"

#include "model/text_out.h"
#include "model/database.h"
#include "files/module_file.h"
#include "model/output.h"

namespace zce {

namespace {

// Token 1 is the id, token 2 the text; a line without tokens gives no record.
std::unique_ptr<CModuleString> ParseString(std::string_view record_text, int32_t index) {
  TokenCursor cursor = TokenCursor::OpenRecord(record_text);
  if (!cursor.HasToken()) return nullptr;
  auto record = std::make_unique<CModuleString>();
  record->index = index;
  record->id = std::string(cursor.Next());
  if (cursor.HasToken()) record->text = DisplayText(cursor.Next());
  return record;
}

}  // namespace

std::unique_ptr<RecordList<CModuleString>> LoadStrings(const std::filesystem::path& path, LoadFailure* failure) {
  FrameLayout frame;
  frame.header = "stringsfile";
  frame.framing = Framing::kLines;
  frame.lines = 1;
  frame.lone_cr_to_lf = true;
  return LoadRecords<CModuleString>(path, frame, failure, ParseString);
}

bool WriteStrings(const CModuleDatabase& database, ConversionContext& context,
                  const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, "strings = [\r\n\r\n", [&] { return LoadStrings(input_path, context.report); },
      [&](OutputFile& out, const auto& strings) {
        std::string line;
        for (const CModuleString& string : *strings) {
          line.assign("(\"").append(string.id).append("\", \"").append(string.text).append("\"),\r\n");
          ReplaceAll(line, "(\"str_", "(\"");
          out.put(line);
        }
      });
}

}  // namespace zce
