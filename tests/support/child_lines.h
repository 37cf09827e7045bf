#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/temp_folder.h"

namespace testing_support {

/// Runs `produce` in a child process that starts from this process's state as it is now and
/// returns the lines it produced; empty when the child failed. Two runs that must start from the
/// same state (the same frame, the same random state) each take a child of their own.
inline std::optional<std::vector<std::string>> LinesFromChild(
    const std::function<std::vector<std::string>()>& produce) {
  TempFolder folder;
  const std::string path = (folder.Path() / "lines.txt").string();
  const pid_t child = fork();
  if (child == 0) {
    std::ofstream file(path);
    for (const std::string& line : produce()) file << line << '\n';
    file.close();
    _exit(file ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

}  // namespace testing_support
