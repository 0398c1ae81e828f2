// Runs the zce program and captures what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/temp_dir.h"

namespace zce::test {

struct RunResult {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

inline std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// args are shell-quoted by the caller; stdin_file may be empty.
inline RunResult RunZce(const std::string& args, const std::string& stdin_text = {}, bool with_stdin = false) {
  TempDir scratch;
  std::string command = ShellQuote(ZCE_CLI_PATH) + " " + args;
  if (with_stdin) command += " < " + ShellQuote(scratch.Write("in.txt", stdin_text).string());
  command += " > " + ShellQuote((scratch.path() / "out.txt").string());
  command += " 2> " + ShellQuote((scratch.path() / "err.txt").string());
  RunResult result;
  int raw = std::system(command.c_str());
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = ReadFile(scratch.path() / "out.txt");
  result.err = ReadFile(scratch.path() / "err.txt");
  return result;
}

}  // namespace zce::test
