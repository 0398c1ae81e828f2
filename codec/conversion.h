// One conversion of a block, as a front end asks for it: the text and
// whether it failed, rather than an error line to recognise by its prefix.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zce {

class CModuleDatabase;
struct ConversionContext;

struct ConversionResult {
  std::string text;  // the converted text, or the one error line when failed
  bool failed = false;
  int32_t error_line = 0;     // when failed
  std::string error_message;  // when failed
  int32_t operation_count = 0;  // operations in the block converted; 0 when failed

  static ConversionResult Failure(int32_t line, std::string message);
};

// Text_Code page to Module_System_Code statements, with context's names and
// mode. The page holds numbers only (digits, '-', blanks, tabs, line
// breaks); a block that does not read as a page but as a count followed by
// exactly that many operations (cut from a module file) is taken as such.
ConversionResult ConvertToModuleCode(std::string_view page_text, const CModuleDatabase& database,
                                     ConversionContext& context);
// The same conversion handed to put in pieces of whole lines (about 64 KiB
// each), so that the statements are never held whole: the block is read
// through once to check it, and a failure is returned before any piece.
// The result's text is empty when it succeeds.
ConversionResult ConvertToModuleCodeInPieces(std::string_view page_text, const CModuleDatabase& database,
                                             ConversionContext& context,
                                             const std::function<void(std::string_view)>& put);
// A Text_Code page in file form, as a module file holds a block: its
// operation count, then the operations, on one line.
ConversionResult ConvertToFileForm(std::string_view page_text);
// Module_System_Code statements to a Text_Code page; context gets the block's local names.
ConversionResult ConvertToText(std::string_view text, const CModuleDatabase& database, ConversionContext& context);

}  // namespace zce
