// The envelope of every generated module file: the output opened, the text
// file loaded, the preamble, the entries, "\r\n]", and the commit. Nothing
// reaches the target unless every step succeeds.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "files/write_result.h"
#include "model/frames.h"
#include "model/load_failure.h"
#include "model/output.h"
#include "model/record_walk.h"
#include "model/text_pieces.h"
#include "model/token_cursor.h"

namespace zce {

// "\r\n]" after the entries, then the commit; what the file says of itself
// goes into result.
inline void CloseModuleFile(OutputFile& out, WriteResult& result) {
  out.put("\r\n]");
  result.written = out.Commit();
  result.failure = result.written ? std::string() : out.failure();
  result.without_coding_line = result.written && out.WithoutCodingLine();
}

// The preamble. Its "from module_my_mod_set import *" line is left out when
// the user's module-system folder lacks that module, which only some module
// systems have: the import would stop the build there.
void PutPreamble(OutputFile& out, std::string_view preamble, const ConversionContext& context);

// load() gives the records with its report (a loader's result), or
// load(report) gives them, telling report what it could not give; nothing is
// written when it gives none, or (under context.whole_files_only) when the
// file failed as a whole. body(out, records) writes the entries and may
// return false to drop the file.
template <class Load, class Body>
WriteResult WriteModuleFile(const std::filesystem::path& output_path, ConversionContext& context,
                            std::string_view preamble, Load&& load, Body&& body) {
  WriteResult result;
  OutputFile out(output_path, context);
  if (!out.ok()) {
    result.failure = out.failure();
    return result;
  }
  auto records = [&] {
    if constexpr (std::is_invocable_v<Load&>) {
      auto loaded = load();
      result.report = std::move(loaded.report);
      return std::move(loaded.records);
    } else {
      return load(&result.report);
    }
  }();
  if (!records || (context.whole_files_only && result.report.FileFailed())) return result;
  PutPreamble(out, preamble, context);
  if constexpr (std::is_void_v<decltype(body(out, records))>) {
    body(out, records);
  } else {
    if (!body(out, records)) return result;
  }
  CloseModuleFile(out, result);
  return result;
}

// The same envelope for a file written as its text file is read, one record
// held at a time: print(out, record_text, index) for line framings,
// print(out, cursor, index) for a token stream, each returning whether it
// made a record. prepare(frame), when given, runs once before the preamble
// (a first pass over the records). A file that fails as a whole is not
// written under context.whole_files_only.
template <class Prepare, class Print>
WriteResult WriteRecordByRecord(const std::filesystem::path& input, const FrameLayout& layout,
                                const std::filesystem::path& output_path, ConversionContext& context,
                                std::string_view preamble, Prepare&& prepare, Print&& print) {
  LoadFailure* report = nullptr;
  return WriteModuleFile(
      output_path, context, preamble,
      [&](LoadFailure* own) {
        report = own;
        std::optional<Frame> frame = OpenFrame(input, layout, context.code_page, report);
        if (frame) prepare(std::as_const(*frame));
        return frame;
      },
      [&](OutputFile& out, std::optional<Frame>& frame) {
        bool whole = true;
        if constexpr (std::is_invocable_v<Print&, OutputFile&, TokenCursor&, int32_t>) {
          whole = ForEachTokenRecord(
              *frame, [&](TokenCursor& cursor, int32_t index) { return print(out, cursor, index); }, report);
        } else {
          whole = ForEachRecordText(
              *frame, layout, [&](std::string_view text, int32_t index) { return print(out, text, index); }, report);
        }
        return whole || !context.whole_files_only;
      });
}

// Without a first pass, a line or blank-line file is read in pieces, a
// record at a time. A file that fails as it is read (a zero byte, a short
// read) is not written, whatever whole_files_only says.
template <class Print>
WriteResult WriteRecordByRecord(const std::filesystem::path& input, const FrameLayout& layout,
                                const std::filesystem::path& output_path, ConversionContext& context,
                                std::string_view preamble, Print&& print) {
  if constexpr (std::is_invocable_v<Print&, OutputFile&, TokenCursor&, int32_t>) {
    return WriteRecordByRecord(input, layout, output_path, context, preamble, [](const Frame&) {},
                               std::forward<Print>(print));
  } else {
    LoadFailure* report = nullptr;
    return WriteModuleFile(
        output_path, context, preamble,
        [&](LoadFailure* own) {
          report = own;
          return OpenPieceFrame(input, layout, report);
        },
        [&](OutputFile& out, std::optional<PieceFrame>& frame) {
          const bool whole = ForEachRecordPiece(
              *frame, layout, [&](std::string_view text, int32_t index) { return print(out, text, index); }, report);
          return !frame->reader.Failed() && (whole || !context.whole_files_only);
        });
  }
}

}  // namespace zce
