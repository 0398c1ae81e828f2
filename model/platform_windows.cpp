#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "model/platform.h"

namespace zce {
namespace {

// The portable reason for a Windows error, in the words the rest of the
// program uses.
std::error_code SystemError(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return std::make_error_code(std::errc::device_or_resource_busy);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return std::make_error_code(std::errc::no_space_on_device);
    default:
      return std::make_error_code(std::errc::io_error);
  }
}

UINT console_output_page = 0;

// The temporary files being written (an empty name is a free slot). The
// console control handler runs on a thread of its own, so a lock guards them;
// it is held through a TemporaryFilesSection, on the same thread as the
// registering, hence recursive.
std::recursive_mutex temporaries_lock;
std::vector<std::wstring> temporaries;
bool temporaries_removed = false;

BOOL WINAPI RemoveTemporariesOnExit(DWORD) {
  std::lock_guard<std::recursive_mutex> hold(temporaries_lock);
  temporaries_removed = true;
  RemoveTemporaryFiles();
  return FALSE;  // the next handler, in the end the default one, ends the process
}

void RestoreConsole() { SetConsoleOutputCP(console_output_page); }

}  // namespace

std::string Utf8FromWide(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
  return out;
}

std::wstring WideFromUtf8(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, out.data(), size);
  return out;
}

std::FILE* OpenForReading(const std::filesystem::path& path) { return _wfopen(path.c_str(), L"rb"); }

// Shared for deleting, so the console control handler can remove the file
// while it is still open.
std::FILE* CreateNewFile(const std::filesystem::path& path) {
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    errno = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? EEXIST
            : error == ERROR_ACCESS_DENIED                               ? EACCES
            : error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ? ENOENT
                                                                         : EIO;
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "wb");
  if (!file) _close(fd);
  return file;
}

TemporaryFilesSection::TemporaryFilesSection() {
  temporaries_lock.lock();
  if (temporaries_removed) {
    temporaries_lock.unlock();
    Sleep(INFINITE);  // the process is ending
  }
}

TemporaryFilesSection::~TemporaryFilesSection() { temporaries_lock.unlock(); }

int RegisterTemporaryFile(const std::filesystem::path& path) {
  static const bool installed = SetConsoleCtrlHandler(RemoveTemporariesOnExit, TRUE) != 0;
  (void)installed;
  std::lock_guard<std::recursive_mutex> hold(temporaries_lock);
  for (size_t i = 0; i < temporaries.size(); ++i) {
    if (!temporaries[i].empty()) continue;
    temporaries[i] = path.native();
    return static_cast<int>(i);
  }
  temporaries.push_back(path.native());
  return static_cast<int>(temporaries.size() - 1);
}

void UnregisterTemporaryFile(int slot) {
  if (slot < 0) return;
  std::lock_guard<std::recursive_mutex> hold(temporaries_lock);
  temporaries[static_cast<size_t>(slot)].clear();
}

void RemoveTemporaryFiles() {
  std::lock_guard<std::recursive_mutex> hold(temporaries_lock);
  for (const std::wstring& path : temporaries) {
    if (!path.empty()) DeleteFileW(path.c_str());
  }
}

bool SyncToDisk(const std::filesystem::path& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = FlushFileBuffers(file) != 0;
  return CloseHandle(file) != 0 && ok;
}

std::error_code ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to) {
  // A file never takes a folder's place (as rename refuses on Linux).
  const DWORD attributes = GetFileAttributesW(to.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::make_error_code(std::errc::is_a_directory);
  }
  const std::wstring backup = from.native() + L".old";
  if (ReplaceFileW(to.c_str(), from.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    DeleteFileW(backup.c_str());
    return {};
  }
  DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    // Nothing to replace yet.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return {};
    error = GetLastError();
  } else if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
    // The old file was moved aside but the new one did not follow: put it back.
    MoveFileExW(backup.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
  }
  return SystemError(error);
}

bool StandardInputIsTerminal() {
  // A console, not any character device (NUL is one too).
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void StartProcess(int& argc, char**& argv) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // Messages are UTF-8; a console shows them as such while the program runs.
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) || GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) {
    console_output_page = GetConsoleOutputCP();
    if (console_output_page != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsole);
  }

  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return;
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  texts.clear();
  for (int i = 0; i < count; ++i) texts.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  pointers.clear();
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  argc = count;
  argv = pointers.data();
}

}  // namespace zce
