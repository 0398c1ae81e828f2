// zce decompile killed at arbitrary moments: every module_*.py in the output
// folder, and the copy of variables.txt, is then either the complete new
// version or the one that stood there. Ended by SIGINT, SIGTERM or SIGHUP, it
// leaves no temporary file behind; a new version keeps the old one's
// permissions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/written_files.h"
#include "tests/support/run.h"
#include "tests/support/temp_dir.h"

namespace zce {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Starts zce decompile MODULE -o OUT with its output thrown away.
pid_t StartDecompile(const fs::path& module, const fs::path& out) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(ZCE_CLI_PATH, ZCE_CLI_PATH, "decompile", module.c_str(), "-o", out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

std::map<std::string, std::string> ModuleSources(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (name.starts_with("module_") && name.ends_with(".py")) files[name] = test::ReadFile(e.path());
  }
  return files;
}

TEST(DecompileKill, EveryFileIsOldOrCompleteNew) {
  // A module large enough that a run takes a good fraction of a second.
  test::TempDir dir;
  const fs::path module = dir.path() / "module";
  std::string make = "python3 " + test::ShellQuote((fs::path(ZCE_SOURCE_DIR) / "bench" / "make_module.py").string()) +
                     " " + test::ShellQuote((fs::path(ZCE_SOURCE_DIR) / "examples" / "sample_module").string()) +
                     " " + test::ShellQuote(module.string()) + " 300 > /dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;

  // The complete new versions, and how long a whole run takes.
  const fs::path reference = dir.path() / "reference";
  fs::create_directories(reference);
  Clock::time_point start = Clock::now();
  pid_t pid = StartDecompile(module, reference);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  const auto whole = Clock::now() - start;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::map<std::string, std::string> fresh = ModuleSources(reference);
  ASSERT_EQ(fresh.size(), 27u);
  const std::string variables = test::ReadFile(module / "variables.txt");
  ASSERT_EQ(test::ReadFile(reference / "variables.txt"), variables);

  std::random_device device;
  const unsigned seed = device();
  std::mt19937 random(seed);
  constexpr int kRuns = 10;
  int interrupted_midway = 0;  // runs that left old and new files side by side
  for (int run = 0; run < kRuns; ++run) {
    const fs::path out = dir.path() / ("out" + std::to_string(run));
    fs::create_directories(out);
    std::map<std::string, std::string> old;
    for (const auto& [name, text] : fresh) {
      old[name] = "# the version of " + name + " that stood here before\r\n";
      std::ofstream(out / name, std::ios::binary) << old[name];
      fs::permissions(out / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    const std::string old_variables = "old_variable\r\n";
    std::ofstream(out / "variables.txt", std::ios::binary) << old_variables;
    // Spread over the whole run, each at a random point of its own slice.
    std::uniform_real_distribution<double> within(run / double(kRuns), (run + 1) / double(kRuns));
    const auto delay = std::chrono::duration_cast<Clock::duration>(whole * within(random));
    const int signals[] = {SIGKILL, SIGTERM, SIGINT, SIGHUP};
    const int signal_number = signals[run % 4];
    pid = StartDecompile(module, out);
    std::this_thread::sleep_for(delay);
    ::kill(pid, signal_number);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    if (signal_number != SIGKILL) {
      for (const fs::directory_entry& e : fs::directory_iterator(out)) {
        if (e.path().filename() == kWrittenFilesRecord) continue;
        EXPECT_FALSE(e.path().filename().string().starts_with(".")) << e.path() << " left by signal " << signal_number << " status " << status;
      }
    }

    const std::map<std::string, std::string> left = ModuleSources(out);
    EXPECT_EQ(left.size(), 27u) << "seed " << seed << ", run " << run;
    int renewed = 0;
    for (const auto& [name, text] : left) {
      const bool is_old = text == old[name];
      const bool is_new = fresh.count(name) && text == fresh.at(name);
      EXPECT_TRUE(is_old || is_new) << name << " is neither version (" << text.size() << " bytes), seed " << seed
                                    << ", run " << run;
      renewed += is_new;
      EXPECT_EQ(fs::status(out / name).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
          << name;
    }
    const std::string copied = test::ReadFile(out / "variables.txt");
    EXPECT_TRUE(copied == old_variables || copied == variables) << "variables.txt, seed " << seed << ", run " << run;
    if (WIFSIGNALED(status) && renewed > 0 && renewed < 27) ++interrupted_midway;
  }
  // Otherwise the kills all missed the writing and showed nothing.
  EXPECT_GT(interrupted_midway, 0) << "seed " << seed;
}

// What a new file takes of the one it replaces: its permission bits only,
// never setuid, setgid or sticky; a link is replaced, its target left alone.
TEST(OutputMode, OnlyPermissionBitsOfAReplacedRegularFile) {
  test::TempDir dir;
  const fs::path program = dir.Write("elsewhere/program", "#!/bin/sh\n");
  fs::permissions(program, fs::perms::set_uid | fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  const fs::perms program_mode = fs::status(program).permissions();
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;  // the target as it stands before
    fs::perms expected;
  } cases[] = {
      {"setuid file", [](const fs::path& p) {
         std::ofstream(p) << "old";
         fs::permissions(p, fs::perms::set_uid | fs::perms::set_gid | fs::perms::owner_all | fs::perms::others_read);
       }, fs::perms::owner_all | fs::perms::others_read},
      {"link to a setuid program", [&](const fs::path& p) { fs::create_symlink(program, p); },
       fs::perms::none},  // the default bits of a new file
  };
  for (const Case& c : cases) {
    const fs::path out = dir.path() / c.name;
    fs::create_directories(out);
    c.make(out / "module_scripts.py");
    const std::string command = test::ShellQuote(ZCE_CLI_PATH) + " decompile " +
                                test::ShellQuote(test::SampleModule().string()) + " scripts.txt -o " +
                                test::ShellQuote(out.string()) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << c.name;
    const fs::file_status written = fs::symlink_status(out / "module_scripts.py");
    EXPECT_EQ(written.type(), fs::file_type::regular) << c.name;
    const fs::perms mode = written.permissions();
    EXPECT_EQ(mode & (fs::perms::set_uid | fs::perms::set_gid | fs::perms::sticky_bit), fs::perms::none) << c.name;
    if (c.expected != fs::perms::none) {
      EXPECT_EQ(mode, c.expected) << c.name;
    }
    EXPECT_EQ(fs::status(program).permissions(), program_mode) << c.name;
    EXPECT_EQ(test::ReadFile(program), "#!/bin/sh\n") << c.name;
  }
}

}  // namespace
}  // namespace zce
