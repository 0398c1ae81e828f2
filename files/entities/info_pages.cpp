/*
 * Reads info pages as runs of id, name and text tokens and writes each as a Python tuple of three
 * strings. LoadRecords calls ParseInfoPage with a cursor that moves on through the file, so each
 * call starts where the last one stopped. Name and text are turned into display form while
 * loading, and WriteInfoPages puts them into the line as they are.
 */
#include "files/entities/info_pages.h"

#include "files/module_file.h"
#include "files/module_files.h"
#include "model/database.h"
#include "model/display_text.h"
#include "model/output.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

// The records hold nothing but string literals, so no import line is needed here.
const std::string_view kInfoPagesPreamble =
    "####################################################################################################################\r\n"
    "#  Each info page record contains the following fields:\r\n"
    "#  1) Info page id (string): used to refer to the page in other files. The prefix ip_ is added to it.\r\n"
    "#  2) Info page name (string): displayed in the info page screen as the title of its text.\r\n"
    "####################################################################################################################\r\n"
    "\r\n"
    "info_pages = [\r\n"
    "\r\n";

namespace {

// Pages are three tokens each, wherever the line breaks fall.
std::unique_ptr<CModuleInfoPage> ParseInfoPage(TokenCursor& cursor, int32_t index, const CodePage& code_page) {
  // No token left means no page, which is told apart from a page with an id alone: that one is
  // kept, with its name and text empty.
  if (!cursor.HasToken()) return nullptr;
  auto page = std::make_unique<CModuleInfoPage>();
  page->index = index;
  page->id = std::string(cursor.Next());
  if (cursor.HasToken()) page->name = DisplayText(cursor.Next(), code_page);
  if (cursor.HasToken()) page->text = DisplayText(cursor.Next(), code_page);
  return page;
}

}  // namespace

Loaded<CModuleInfoPage> LoadInfoPages(const ConversionContext& context, const std::filesystem::path& path,
                                      LoadMode /*mode: one form*/) {
  // The mode is ignored, so a names-only load fills in name and text as well.
  return LoadRecords<CModuleInfoPage>(path, kInfoPagesLayout, context.code_page,
                                      [&code_page = context.code_page](TokenCursor& cursor, int32_t index) {
                                        return ParseInfoPage(cursor, index, code_page);
                                      });
}

WriteResult WriteInfoPages(const CModuleDatabase& /*database*/, ConversionContext& context,
                           const std::filesystem::path& input_path, const std::filesystem::path& output_path) {
  return WriteModuleFile(
      output_path, context, kInfoPagesPreamble,
      [&] { return LoadInfoPages(context, input_path, LoadMode::kFull); },
      [&](OutputFile& out, const auto& pages) {
        std::string line;
        for (const CModuleInfoPage& page : *pages) {
          // Only the leading prefix goes: the compiler puts back exactly one.
          std::string_view id = page.id;
          // Moves only the view, so page.id keeps its prefix. An id ip_ip_x is written as ip_x,
          // and one without the prefix is written unchanged.
          if (id.starts_with("ip_")) id.remove_prefix(3);
          line.assign("(\"").append(id).append("\", \"").append(page.name).append("\", \"");
          line.append(page.text).append("\"),\r\n");
          out.put(line);
        }
      });
}

}  // namespace zce
