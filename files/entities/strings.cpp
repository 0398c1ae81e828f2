/*
 * Reads named text strings and writes them out as a Python list of id and text pairs. LoadStrings
 * builds a list, using ParseString for full records and ParseStringName when only the ids are
 * wanted. WriteStrings does not go through LoadStrings: it parses, formats and puts out one record
 * at a time, so the parsed strings are never all held together.
 */
#include "files/entities/strings.h"

#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/display_text.h"
#include "model/output.h"
#include "model/record_parse.h"
#include "model/text_out.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

namespace {

// Token 1 is the id, token 2 the text; a line without tokens gives no record.
std::unique_ptr<CModuleString> ParseString(std::string_view record_text, int32_t index, const CodePage& code_page) {
  TokenCursor cursor = TokenCursor::OpenRecord(record_text, code_page);
  if (!cursor.HasToken()) return nullptr;
  auto record = std::make_unique<CModuleString>();
  record->index = index;
  record->id = std::string(cursor.Next());
  if (cursor.HasToken()) record->text = DisplayText(cursor.Next(), code_page);
  return record;
}

// The id alone: the first token, without copying the record text.
std::unique_ptr<CModuleString> ParseStringName(std::string_view record_text, int32_t index) {
  // Compares, not find_first_of: that makes a library call per byte.
  auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
  // Only space, CR and LF separate here, so a tab would count as part of the id. For "str_yes Yes"
  // begin is 0 and end is 7, which gives str_yes.
  size_t begin = 0;
  while (begin < record_text.size() && blank(record_text[begin])) ++begin;
  // A record of nothing but blanks gives no string, in line with the full parser.
  if (begin == record_text.size()) return nullptr;
  size_t end = begin;
  while (end < record_text.size() && !blank(record_text[end])) ++end;
  auto record = std::make_unique<CModuleString>();
  record->index = index;
  record->id = std::string(record_text.substr(begin, end - begin));
  return record;
}

}  // namespace

Loaded<CModuleString> LoadStrings(const ConversionContext& context, const std::filesystem::path& path,
                                  LoadMode mode) {
  return LoadRecords<CModuleString>(path, kStringsLayout, context.code_page,
                                    ParseInMode(mode, context.code_page, ParseString, ParseStringName));
}

WriteResult WriteStrings(const CModuleDatabase&, ConversionContext& context, const std::filesystem::path& input_path,
                         const std::filesystem::path& output_path) {
  // Declared outside the callback so that its storage is reused from one record to the next.
  std::string line;
  // The rows hold nothing but string literals, so the output needs no imports before the list.
  return WriteRecordByRecord(input_path, kStringsLayout, output_path, context, "strings = [\r\n\r\n",
                             [&](OutputFile& out, std::string_view record_text, int32_t index) {
                               std::unique_ptr<CModuleString> string =
                                   ParseString(record_text, index, context.code_page);
                               // Returning false tells the caller that this record produced no
                               // row; nothing has been put out at this point.
                               if (!string) return false;
                               line.assign("(\"").append(string->id).append("\", \"").append(string->text);
                               line.append("\"),\r\n");
                               // Done once the row is complete: ("str_abc" becomes ("abc", while a
                               // bare str_ within the text stays.
                               ReplaceAll(line, "(\"str_", "(\"");
                               out.put(line);
                               return true;
                             });
}

}  // namespace zce
