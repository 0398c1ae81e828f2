// zce blocks, show and replace: one operation block of a module, by its
// address, listed, printed as Module_System_Code or replaced in its file.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zce {
class CModuleDatabase;
struct ConversionContext;
}  // namespace zce

namespace zce::cli {

struct BlockCommands {
  CLI::App* blocks = nullptr;
  CLI::App* show = nullptr;
  CLI::App* replace = nullptr;
  std::string folder;
  std::string file;  // blocks: the text file; replace: the input
  std::string address;

  std::vector<CLI::App*> all() const { return {blocks, show, replace}; }
  bool parsed() const { return blocks->parsed() || show->parsed() || replace->parsed(); }
};

// What main gives every command: reading the input, writing standard output
// and loading a module, each reporting its own failure.
struct CommandIo {
  std::optional<std::string> (*read_all)(const std::string& file, std::string& why);
  bool (*write_out)(std::string_view bytes);
  bool (*load_module)(CModuleDatabase& database, const ConversionContext& context, const std::string& folder);
};

// The address syntax, for --help and the README.
extern const char* const kAddressHelp;

void AddBlockCommands(CLI::App& app, BlockCommands& commands);
// The exit status: 2 for a usage error (an address that is none), printed as such.
int RunBlockCommand(const BlockCommands& commands, ConversionContext& context, const CommandIo& io);

}  // namespace zce::cli
