#pragma once
#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <string>

namespace testing_support {

/// What a run of the built program printed and how it ended.
struct ProgramResult {
  int exitStatus = -1;
  std::string output;  // standard output and standard error together
};

/// Runs `binary` with the given arguments (already shell-quoted where needed).
inline ProgramResult RunBinary(const std::string& binary, const std::string& arguments) {
  ProgramResult result;
  std::string command = "'" + binary + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  int status = pclose(pipe);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

/// Runs the built `dispeller` with the given arguments (already shell-quoted where needed).
inline ProgramResult RunProgram(const std::string& arguments) {
  return RunBinary(DISPELLER_BINARY, arguments);
}

inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

}  // namespace testing_support
