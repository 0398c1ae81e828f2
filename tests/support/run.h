// Runs the zce program and captures what it prints.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"

namespace zce::test {

struct RunResult {
  // Stays -1 when the program could not be started or gave no normal exit code.
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

#ifndef _WIN32

// Inside single quotes the shell takes everything literally except the quote itself, which closes
// the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// args are shell-quoted by the caller; stdin_file may be empty.
inline RunResult RunZce(const std::string& args, const std::string& stdin_text = {}, bool with_stdin = false) {
  // Holds the redirected streams, so it must live until both output files have been read.
  TempDir scratch;
  std::string command = ShellQuote(ZCE_CLI_PATH) + " " + args;
  // stdin_text counts only if with_stdin is true; an empty text then gives an empty input.
  // Otherwise the child inherits the input of the test.
  if (with_stdin) command += " < " + ShellQuote(scratch.Write("in.txt", stdin_text).string());
  command += " > " + ShellQuote((scratch.path() / "out.txt").string());
  command += " 2> " + ShellQuote((scratch.path() / "err.txt").string());
  RunResult result;
  int raw = std::system(command.c_str());
  // system() returns a wait status, from which the exit code has to be extracted.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(scratch.path() / "out.txt");
  result.err = ReadFile(scratch.path() / "err.txt");
  return result;
}

#else

// One argument as the Windows C runtime splits a command line.
inline std::string ShellQuote(const std::string& s) {
  std::string q = "\"";
  size_t backslashes = 0;
  for (char c : s) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows. Then the run is doubled and one more escapes
    // the quote, so one backslash and a quote become three backslashes and a quote.
    q.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    q += c;
  }
  // The closing quote comes next, so a trailing run is doubled to keep it from escaping that
  // quote.
  q.append(backslashes * 2, '\\');
  return q + "\"";
}

inline std::wstring WideFromUtf8(const std::string& text) {
  // The first call only measures. The length is passed explicitly, so no terminator is counted in
  // size.
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// args are quoted by the caller (UTF-8); the program's streams go to files.
inline RunResult RunZce(const std::string& args, const std::string& stdin_text = {}, bool with_stdin = false) {
  TempDir scratch;
  // The child can use the three stream handles only if they are inheritable and CreateProcessW is
  // told to inherit.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  auto open = [&](const std::filesystem::path& path, DWORD access, DWORD disposition) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  // Without input the child reads NUL and meets the end of file at once.
  HANDLE in = with_stdin ? open(scratch.Write("in.txt", stdin_text), GENERIC_READ, OPEN_EXISTING)
                         : open(L"NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE out = open(scratch.path() / "out.txt", GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE err = open(scratch.path() / "err.txt", GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it needs a mutable buffer.
  std::wstring command = WideFromUtf8(ShellQuote(ZCE_CLI_PATH) + " " + args);
  RunResult result;
  if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    // Before the process ends, the exit code would read as still active.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (GetExitCodeProcess(process.hProcess, &code)) result.status = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // Closed before scratch is destroyed: the files were opened without delete sharing, so open
  // handles would block their removal.
  for (HANDLE h : {in, out, err}) CloseHandle(h);
  result.out = ReadFile(scratch.path() / "out.txt");
  result.err = ReadFile(scratch.path() / "err.txt");
  return result;
}

#endif

// Whether python3 can be started from the tests (never from Windows programs
// under Wine, which cannot run Linux ones).
inline bool PythonRuns() {
#ifdef _WIN32
  return false;
#else
  // The shell only looks the name up; Python itself is not started.
  return std::system("command -v python3 > /dev/null 2>&1") == 0;
#endif
}

// The round-trip harness of ../shared/tools/roundtrip.
inline std::filesystem::path RoundTripHarness() {
  return std::filesystem::path(ZCE_SOURCE_DIR) / ".." / "shared" / "tools" / "roundtrip" / "roundtrip.py";
}

// Runs the harness on the sources in decompiled (extra: more of its options)
// and gives its report; status is the harness's exit status.
inline std::string RoundTripReport(const std::filesystem::path& tree, const std::filesystem::path& decompiled,
                                   const std::filesystem::path& original, const std::filesystem::path& work,
                                   int& status, const std::string& extra = "") {
  const std::filesystem::path log = work.parent_path() / (work.filename().string() + ".log");
  const std::string command = "python3 " + ShellQuote(RoundTripHarness().string()) + " --modsys " +
                              ShellQuote(tree.string()) + " --decompiled " + ShellQuote(decompiled.string()) +
                              " --original " + ShellQuote(original.string()) + " --work " +
                              ShellQuote(work.string()) + extra + " > " + ShellQuote(log.string()) + " 2>&1";
  status = std::system(command.c_str());
  return ReadFile(log);
}

}  // namespace zce::test
