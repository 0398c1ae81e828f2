#include "model/platform.h"

#include <fcntl.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zce {

std::FILE* OpenForReading(const std::filesystem::path& path) { return std::fopen(path.c_str(), "rb"); }

std::FILE* CreateNewFile(const std::filesystem::path& path) { return std::fopen(path.c_str(), "wbx"); }

bool SyncToDisk(const std::filesystem::path& path) {
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

std::error_code ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  return ec;
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

void StartProcess(int&, char**&) {
#ifdef __GLIBC__
  // Large blocks (a module file's text) are mapped on their own and handed
  // back when freed, rather than left in whichever thread's heap held them;
  // the default threshold rises with each such block freed.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace zce
