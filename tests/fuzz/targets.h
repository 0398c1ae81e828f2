// Entry points that take arbitrary bytes, shared by the libFuzzer binary and
// the replay driver. Each one aborts on a broken invariant; anything else it
// must survive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zce::fuzz {

struct Target {
  std::string name;       // "block", "statements", ..., "load_scripts"
  std::string text_file;  // the module file a loader target feeds, else empty
  void (*run)(const Target& target, std::string_view data);
};

std::span<const Target> Targets();
const Target* FindTarget(std::string_view name);

// Loads the sample module once and makes the scratch folder; later calls do
// nothing.
void Setup();

// Runs one input through the named target; false for an unknown name.
bool Run(std::string_view target_name, std::string_view data);

}  // namespace zce::fuzz
