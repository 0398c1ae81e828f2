// libFuzzer entry: one binary, the target chosen by -target=NAME (or the
// ZCE_FUZZ_TARGET environment variable). -list_targets=1 prints the names.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "tests/fuzz/targets.h"

namespace {
// Set once by LLVMFuzzerInitialize; the input function uses it without a null test.
const zce::fuzz::Target* g_target = nullptr;
}

// Takes this program's own options out of argv and closes the gaps in place, leaving the rest to
// libFuzzer. A -target= option overrides the environment variable, and the last one wins.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  std::string name;
  if (const char* env = std::getenv("ZCE_FUZZ_TARGET")) name = env;
  int kept = 0;
  for (int i = 0; i < *argc; ++i) {
    std::string_view arg = (*argv)[i];
    if (arg.starts_with("-target=")) {
      name = arg.substr(8);
    } else if (arg == "-list_targets=1") {
      for (const zce::fuzz::Target& t : zce::fuzz::Targets()) std::printf("%s\n", t.name.c_str());
      std::exit(0);
    } else {
      (*argv)[kept++] = (*argv)[i];
    }
  }
  *argc = kept;
  // No target has an empty name, so giving none fails here as well.
  g_target = zce::fuzz::FindTarget(name);
  if (!g_target) {
    std::fprintf(stderr, "zce_fuzz: choose a target with -target=NAME (-list_targets=1 lists them)\n");
    std::exit(2);
  }
  // Loads the sample module before the first input is run.
  zce::fuzz::Setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_target->run(*g_target, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
