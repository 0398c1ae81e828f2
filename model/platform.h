// What differs between Linux and Windows: paths from UTF-8 text, creating and
// replacing output files, the process's arguments and standard streams.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace zce {

// Narrow texts that name files are UTF-8 on every platform.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string PathToUtf8(const std::filesystem::path& path);

// An existing file open for binary reading; nullptr when it cannot be opened.
std::FILE* OpenForReading(const std::filesystem::path& path);

// A new file open for binary writing; nullptr when the name is taken or the
// file cannot be created.
std::FILE* CreateNewFile(const std::filesystem::path& path);

// Waits until the file's content is on the disk; false when that failed.
bool SyncToDisk(const std::filesystem::path& path);

// Puts the file from in the place of to in one step; the reason when that
// failed, and then to keeps what it held (or stays absent) and from is left for
// the caller to remove.
std::error_code ReplaceWith(const std::filesystem::path& from, const std::filesystem::path& to);

#ifdef _WIN32
// UTF-8 <-> UTF-16 for the Windows API's wide texts; an invalid sequence
// becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

// Temporary output files that Ctrl+C, Ctrl+Break or closing the console
// removes before the process ends, as SIGINT and SIGTERM do elsewhere. A
// section is held while such a file is created and registered, or rewritten,
// so none appears behind the handler; once the handler ran, no section begins.
class TemporaryFilesSection {
 public:
  TemporaryFilesSection();
  ~TemporaryFilesSection();
  TemporaryFilesSection(const TemporaryFilesSection&) = delete;
  TemporaryFilesSection& operator=(const TemporaryFilesSection&) = delete;
};
// The slot to unregister with; -1 when there is none.
int RegisterTemporaryFile(const std::filesystem::path& path);
void UnregisterTemporaryFile(int slot);
// The console control handler's cleanup: the registered files are removed
// (an open one as its last handle closes). The handler then lets the process end.
void RemoveTemporaryFiles();
#endif

// Whether standard input is a terminal (a console on Windows), where a
// program that reads it waits for the user.
bool StandardInputIsTerminal();

// At the start of main: on Windows the arguments become UTF-8 and the standard
// streams pass bytes unchanged; with glibc, large blocks are always mapped.
void StartProcess(int& argc, char**& argv);

}  // namespace zce
