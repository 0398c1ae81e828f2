// Helpers of bench/run.py that a Python loop would measure badly.
//
//   zce_bench_tool run COMMAND [ARG...]
//       Runs the command with its output thrown away and prints
//       "WALL_SECONDS PEAK_BYTES EXIT_STATUS": the peak resident size is the
//       command's own, not that of a large parent at fork time.
//   zce_bench_tool floor JOBS MODULE_DIR OUT_DIR
//       The durable floor of a decompile into OUT_DIR: reads every text file
//       of the module, then, for each file OUT_DIR holds, reads it (as the
//       edit check must) and replaces it with a file of the same size, written
//       to a temporary name, fsynced, renamed into place and the folder
//       fsynced; JOBS files side by side. Prints the seconds taken.
// Linux only.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

int Run(char** argv) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return 1;
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::printf("%.6f %lld %d\n", wall, static_cast<long long>(usage.ru_maxrss) * 1024, code);
  return 0;
}

bool ReadWhole(const fs::path& path, std::vector<char>& buffer) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  ssize_t n;
  while ((n = read(fd, buffer.data(), buffer.size())) > 0) {
  }
  close(fd);
  return n == 0;
}

bool Replace(const fs::path& target, uintmax_t size, std::vector<char>& buffer) {
  if (!ReadWhole(target, buffer)) return false;
  std::string name = ".";
  name += target.filename().string();
  name += ".floor-tmp";
  const fs::path temp = target.parent_path() / name;
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  for (uintmax_t left = size; left > 0;) {
    const size_t piece = static_cast<size_t>(std::min<uintmax_t>(left, buffer.size()));
    const ssize_t n = write(fd, buffer.data(), piece);
    if (n <= 0) {
      close(fd);
      return false;
    }
    left -= static_cast<uintmax_t>(n);
  }
  const bool synced = fsync(fd) == 0;
  close(fd);
  if (!synced || rename(temp.c_str(), target.c_str()) != 0) return false;
  const int folder = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  if (folder < 0) return false;
  fsync(folder);
  close(folder);
  return true;
}

int Floor(unsigned jobs, const fs::path& module, const fs::path& out) {
  std::vector<std::pair<fs::path, uintmax_t>> inputs, outputs;
  for (const fs::directory_entry& e : fs::directory_iterator(module))
    if (e.is_regular_file() && e.path().extension() == ".txt") inputs.emplace_back(e.path(), e.file_size());
  for (const fs::directory_entry& e : fs::directory_iterator(out))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') outputs.emplace_back(e.path(), e.file_size());
  // Largest first, as the decompiler starts its writers.
  auto larger = [](const auto& a, const auto& b) { return a.second > b.second; };
  std::sort(outputs.begin(), outputs.end(), larger);
  const auto start = Clock::now();
  std::atomic<size_t> next_input{0}, next_output{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    std::vector<char> buffer(1 << 20);
    for (size_t i; (i = next_input++) < inputs.size();) failed = !ReadWhole(inputs[i].first, buffer) || failed;
    for (size_t i; (i = next_output++) < outputs.size();)
      failed = !Replace(outputs[i].first, outputs[i].second, buffer) || failed;
  };
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < jobs; ++t) pool.emplace_back(work);
    work();
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (failed) {
    std::fprintf(stderr, "zce_bench_tool floor: a file could not be read or replaced\n");
    return 1;
  }
  std::printf("%.6f\n", seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "run" && argc > 2) return Run(argv + 2);
  if (verb == "floor" && argc == 5) return Floor(static_cast<unsigned>(std::max(1, std::atoi(argv[2]))), argv[3], argv[4]);
  std::fprintf(stderr, "usage: zce_bench_tool run COMMAND [ARG...] | floor JOBS MODULE_DIR OUT_DIR\n");
  return 2;
}
