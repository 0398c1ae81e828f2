// Replays stored inputs through the fuzz targets without libFuzzer.
//   zce_fuzz_replay DIR...  each DIR holds one folder per target name; every
//                           file in it is run through that target.
//   zce_fuzz_replay -target=NAME FILE...
//   -module=DIR     also runs every file of a module folder through its loader
// A broken invariant or a sanitizer report ends the run; an input that takes
// too long counts as a hang.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/targets.h"

namespace fs = std::filesystem;

namespace {

constexpr unsigned kSecondsPerInput = 60;

char g_current[4096];

void OnAlarm(int) {
  const char prefix[] = "hang: input took too long: ";
  (void)!::write(2, prefix, sizeof prefix - 1);
  (void)!::write(2, g_current, std::strlen(g_current));
  (void)!::write(2, "\n", 1);
  std::_Exit(3);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RunOne(const std::string& target, const fs::path& file) {
  std::snprintf(g_current, sizeof g_current, "%s %s", target.c_str(), file.string().c_str());
  std::string data = ReadFile(file);
  ::alarm(kSecondsPerInput);
  zce::fuzz::Run(target, data);
  ::alarm(0);
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGALRM, OnAlarm);
  std::string target;
  std::vector<fs::path> paths;
  std::vector<fs::path> modules;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("-target=")) {
      target = arg.substr(8);
    } else if (arg.starts_with("-module=")) {
      modules.emplace_back(arg.substr(8));
    } else {
      paths.emplace_back(arg);
    }
  }
  if (paths.empty() && modules.empty()) {
    std::fprintf(stderr, "usage: zce_fuzz_replay DIR... | -target=NAME FILE...\n");
    return 2;
  }
  zce::fuzz::Setup();
  size_t inputs = 0;
  if (!target.empty()) {
    if (!zce::fuzz::FindTarget(target)) {
      std::fprintf(stderr, "unknown target %s\n", target.c_str());
      return 2;
    }
    for (const fs::path& file : paths) {
      RunOne(target, file);
      ++inputs;
    }
  } else {
    for (const fs::path& root : paths) {
      if (!fs::is_directory(root)) {
        std::fprintf(stderr, "not a folder: %s\n", root.string().c_str());
        return 2;
      }
      for (const fs::directory_entry& e : fs::directory_iterator(root)) {
        if (!e.is_directory()) continue;
        std::string name = e.path().filename().string();
        if (!zce::fuzz::FindTarget(name)) {
          std::fprintf(stderr, "no target named %s (folder %s)\n", name.c_str(), e.path().string().c_str());
          return 2;
        }
        for (const fs::path& file : FilesIn(e.path())) {
          RunOne(name, file);
          ++inputs;
        }
      }
    }
  }
  for (const fs::path& module : modules) {
    for (const fs::path& file : FilesIn(module)) {
      std::string name = "load_" + file.stem().string();
      if (!zce::fuzz::FindTarget(name)) continue;
      RunOne(name, file);
      ++inputs;
    }
  }
  std::printf("replayed %zu inputs\n", inputs);
  return 0;
}
