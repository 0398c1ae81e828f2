/*
 * Keeps UTF-8 strings in an INI file through the Windows profile functions, converting to UTF-16
 * on the way in and back on the way out. Both writers first make sure that the file exists with
 * its byte-order mark, since the profile functions would otherwise create it in the ANSI code
 * page. Lists are built on the single-value calls, with one numbered key per entry. With an empty
 * path, reads give nothing and writes return false.
 */
#include "win32/settings.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <system_error>

#include "model/platform.h"

namespace zce::win32 {
namespace {

// The file starts as UTF-16 with a byte-order mark, so that the profile
// functions keep every character of a path.
bool EnsureUnicodeFile(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return true;
  std::filesystem::create_directories(path.parent_path(), error);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Losing the race to another process that has just created the file counts as success.
  // GetLastError must be read before any other API call.
  if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_EXISTS;
  const unsigned char bom[] = {0xFF, 0xFE};
  DWORD written = 0;
  const bool ok = WriteFile(file, bom, sizeof bom, &written, nullptr) && written == sizeof bom;
  CloseHandle(file);
  return ok;
}

}  // namespace

std::filesystem::path IniSettings::DefaultPath() {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)) && folder) {
    path = std::filesystem::path(folder) / L"ZorCodeEditor" / L"zorcodeeditor.ini";
  }
  // The shell wants this buffer freed whether or not the call succeeded; null is accepted.
  CoTaskMemFree(folder);
  return path;
}

std::string IniSettings::Get(const std::string& section, const std::string& key) const {
  if (path_.empty()) return {};
  std::wstring value(1024, L'\0');
  for (;;) {
    const DWORD length = GetPrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(), L"",
                                                  value.data(), static_cast<DWORD>(value.size()), path_.c_str());
    // A cut value returns the buffer size less one, so 1023 out of 1024 may mean there is more:
    // double the buffer and read again.
    if (length + 1 < value.size()) {
      value.resize(length);
      return Utf8FromWide(value);
    }
    value.resize(value.size() * 2);
  }
}

bool IniSettings::Set(const std::string& section, const std::string& key, const std::string& value) {
  if (path_.empty() || !EnsureUnicodeFile(path_)) return false;
  return WritePrivateProfileStringW(WideFromUtf8(section).c_str(), WideFromUtf8(key).c_str(),
                                    WideFromUtf8(value).c_str(), path_.c_str()) != 0;
}

std::vector<std::string> IniSettings::GetList(const std::string& section) const {
  std::vector<std::string> values;
  for (int i = 1;; ++i) {
    // The keys run item1, item2 and so on; the first that is absent or empty ends the list.
    std::string value = Get(section, "item" + std::to_string(i));
    if (value.empty()) return values;
    values.push_back(std::move(value));
  }
}

bool IniSettings::SetList(const std::string& section, const std::vector<std::string>& values) {
  if (path_.empty() || !EnsureUnicodeFile(path_)) return false;
  // The old entries go first, so that a shorter list leaves none behind.
  WritePrivateProfileStringW(WideFromUtf8(section).c_str(), nullptr, nullptr, path_.c_str());
  bool ok = true;
  // Set stands before ok so that the remaining entries are still written after one fails.
  for (size_t i = 0; i < values.size(); ++i) ok = Set(section, "item" + std::to_string(i + 1), values[i]) && ok;
  return ok;
}

}  // namespace zce::win32
