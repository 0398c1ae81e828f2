// The envelope of every generated module file: the output opened, the text
// file loaded, the preamble, the entries, "\r\n]", and the commit. Nothing
// reaches the target unless every step succeeds.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "model/output.h"
#include "model/text_reader.h"

namespace zce {

// "\r\n]" after the entries, then the commit.
inline bool CloseModuleFile(OutputFile& out) {
  out.put("\r\n]");
  return out.Commit();
}

// The preamble. Its "from module_my_mod_set import *" line is left out when
// the user's module-system folder lacks that module, which only some module
// systems have: the import would stop the build there.
void PutPreamble(OutputFile& out, std::string_view preamble, const ConversionContext& context);

// load() gives the records (false when it cannot, or when it reported to
// context.report that the file failed as a whole: nothing is written);
// body(out, records) writes the entries and may return false to drop the file.
template <class Load, class Body>
bool WriteModuleFile(const std::filesystem::path& output_path, ConversionContext& context, std::string_view preamble,
                     Load&& load, Body&& body) {
  OutputFile out(output_path, context);
  if (!out.ok()) return false;
  auto records = load();
  if (!records || (context.report && context.report->FileFailed())) return false;
  PutPreamble(out, preamble, context);
  if constexpr (std::is_void_v<decltype(body(out, records))>) {
    body(out, records);
  } else {
    if (!body(out, records)) return false;
  }
  return CloseModuleFile(out);
}

// The same envelope for a file written as its text file is read, one record
// held at a time: print(out, record_text, index) for line framings,
// print(out, cursor, index) for a token stream, each returning whether it
// made a record. prepare(frame), when given, runs once before the preamble
// (a first pass over the records). A file that fails as a whole is not
// written.
template <class Prepare, class Print>
bool WriteRecordByRecord(const std::filesystem::path& input, const FrameLayout& layout,
                         const std::filesystem::path& output_path, ConversionContext& context,
                         std::string_view preamble, Prepare&& prepare, Print&& print) {
  LoadFailure* report = context.report;
  return WriteModuleFile(
      output_path, context, preamble,
      [&] {
        std::optional<Frame> frame = OpenFrame(input, layout, context.code_page, report);
        if (frame) prepare(std::as_const(*frame));
        return frame;
      },
      [&](OutputFile& out, std::optional<Frame>& frame) {
        if constexpr (std::is_invocable_v<Print&, OutputFile&, TokenCursor&, int32_t>) {
          return ForEachTokenRecord(
              *frame, [&](TokenCursor& cursor, int32_t index) { return print(out, cursor, index); }, report);
        } else {
          return ForEachRecordText(
              *frame, layout, [&](std::string_view text, int32_t index) { return print(out, text, index); }, report);
        }
      });
}

template <class Print>
bool WriteRecordByRecord(const std::filesystem::path& input, const FrameLayout& layout,
                         const std::filesystem::path& output_path, ConversionContext& context,
                         std::string_view preamble, Print&& print) {
  return WriteRecordByRecord(input, layout, output_path, context, preamble, [](const Frame&) {},
                             std::forward<Print>(print));
}

}  // namespace zce
