// Real module: every operation block shown as Module_System_Code and put back
// unchanged gives its text file byte for byte, and asks for no addition.
#include <gtest/gtest.h>

#include "codec/additions.h"
#include "codec/conversion.h"
#include "files/blocks.h"
#include "files/load_sequence.h"
#include "model/context.h"
#include "model/database.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

TEST(BlocksAcceptance, EveryRealBlockShownAndReplacedUnchanged) {
  const std::filesystem::path module = test::RealModule();
  if (!std::filesystem::exists(module)) GTEST_SKIP() << "real module not found at " << module;
  CModuleDatabase database;
  ASSERT_TRUE(LoadModule(database, module));
  ConversionContext context;
  size_t blocks = 0;
  std::vector<std::string> changed;
  for (std::string_view name : BlockFiles()) {
    LoadFailure failure;
    std::optional<BlockFile> file = ReadBlockFile(module, name, failure);
    ASSERT_TRUE(file) << name << ": " << failure.Describe();
    for (const AddressedBlock& block : file->blocks) {
      ++blocks;
      ASSERT_TRUE(block.block.readable) << block.address;
      context.ClearLocalNames();
      context.quick_string_text_mode = false;
      ConversionResult shown = ConvertToModuleCode(file->Page(block), database, context);
      ASSERT_FALSE(shown.failed) << block.address << ": " << shown.text;
      ModuleAdditions additions;
      context.additions = &additions;
      ConversionResult back = ConvertToText(shown.text, database, context);
      context.additions = nullptr;
      if (back.failed || !additions.empty() || file->WithBlock(block, back.text, back.operation_count) != file->bytes) {
        if (changed.size() < 20) changed.push_back(block.address + (back.failed ? ": " + back.text : ""));
        else changed.back() = "...";
      }
    }
  }
  EXPECT_EQ(blocks, 12321u);
  EXPECT_TRUE(changed.empty()) << [&] {
    std::string list;
    for (const std::string& address : changed) list += address + "\n";
    return list;
  }();
}

}  // namespace
}  // namespace zce
