// The envelope of every generated module file: the output opened, the text
// file loaded, the preamble, the entries, "\r\n]", and the commit. Nothing
// reaches the target unless every step succeeds.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>

#include "model/output.h"

namespace zce {

// "\r\n]" after the entries, then the commit.
inline bool CloseModuleFile(OutputFile& out) {
  out.put("\r\n]");
  return out.Commit();
}

// load() gives the records (false when it cannot: nothing is written);
// body(out, records) writes the entries and may return false to drop the file.
template <class Load, class Body>
bool WriteModuleFile(const std::filesystem::path& output_path, ConversionContext& context, std::string_view preamble,
                     Load&& load, Body&& body) {
  OutputFile out(output_path, context);
  if (!out.ok()) return false;
  auto records = load();
  if (!records) return false;
  out.put(preamble);
  if constexpr (std::is_void_v<decltype(body(out, records))>) {
    body(out, records);
  } else {
    if (!body(out, records)) return false;
  }
  return CloseModuleFile(out);
}

// For records written as soon as they are read, so that only the file's
// text and one record are held: read(out) reads the file, printing each
// record, and gives what ForEachLineRecord and ForEachTokenRecord give.
// A file that could not be opened or was not read as a whole is not written.
template <class Read>
bool StreamModuleFile(const std::filesystem::path& output_path, ConversionContext& context, std::string_view preamble,
                      Read&& read) {
  OutputFile out(output_path, context);
  if (!out.ok()) return false;
  out.put(preamble);
  const std::optional<bool> whole = read(out);
  if (!whole || !*whole) return false;  // the old file stays rather than a part of the new one
  return CloseModuleFile(out);
}

}  // namespace zce
