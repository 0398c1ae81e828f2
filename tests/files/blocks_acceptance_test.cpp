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

// The addresses of every block that does not come back byte for byte (the
// first 20), after counting the blocks.
std::vector<std::string> BlocksNotShownBack(const std::filesystem::path& module, size_t& blocks) {
  CModuleDatabase database;
  // EXPECT, not ASSERT: the fatal form returns without a value and does not compile in a function
  // that returns one.
  EXPECT_TRUE(LoadModule(database, ConversionContext{}, module));
  ConversionContext context;
  std::vector<std::string> changed;
  for (std::string_view name : BlockFiles()) {
    LoadFailure failure;
    std::optional<BlockFile> file = ReadBlockFile(ConversionContext{}, module, name, failure);
    if (!file) {
      ADD_FAILURE() << name << ": " << failure.Describe();
      continue;
    }
    for (const AddressedBlock& block : file->blocks) {
      ++blocks;
      std::string why;
      std::optional<BlockAddress> address = ParseBlockAddress(block.address, why);
      // On a refused address the reason is compared instead, so the failure message shows why it
      // was refused.
      EXPECT_EQ(address ? address->text : why, block.address);
      EXPECT_TRUE(block.block.readable) << block.address;
      // The context is shared by the whole walk, so names and the text mode left by one block must
      // not reach the next.
      context.ClearLocalNames();
      context.quick_string_text_mode = false;
      ConversionResult shown = ConvertToModuleCode(file->Page(block), database, context);
      EXPECT_FALSE(shown.failed) << block.address << ": " << shown.text;
      ModuleAdditions additions;
      // Additions are collected only while converting back. The pointer is cleared right after,
      // because its target ends with this pass of the loop.
      context.additions = &additions;
      ConversionResult back = ConvertToText(shown.text, database, context);
      context.additions = nullptr;
      // The failure test comes first, so text from a failed conversion is never put into the file.
      if (back.failed || !additions.empty() || file->WithBlock(block, back.text, back.operation_count) != file->bytes) {
        // Once 20 entries are held, a further block turns the last one into "...".
        if (changed.size() < 20) changed.push_back(block.address + (back.failed ? ": " + back.text : ""));
        else changed.back() = "...";
      }
    }
  }
  return changed;
}

// Joined text compared with "" makes a failing test print the addresses themselves.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(BlocksAcceptance, EverySampleBlockShownAndReplacedUnchanged) {
  size_t blocks = 0;
  EXPECT_EQ(Lines(BlocksNotShownBack(test::SampleModule(), blocks)), "");
  // The count guards against a walk that finds too few blocks, which would also give an empty
  // list.
  EXPECT_EQ(blocks, 65u);
}

TEST(BlocksAcceptance, EveryRealBlockShownAndReplacedUnchanged) {
  const std::filesystem::path module = test::RealModule();
  if (!std::filesystem::exists(module)) GTEST_SKIP() << "real module not found at " << module;
  size_t blocks = 0;
  std::vector<std::string> changed = BlocksNotShownBack(module, blocks);
  EXPECT_EQ(blocks, 12321u);
  EXPECT_EQ(Lines(changed), "");
}

}  // namespace
}  // namespace zce
