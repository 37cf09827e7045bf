#pragma once
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/temp_folder.h"

namespace testing_support {

/// One line of a `--log` file: FRAME<TAB>LEVEL<TAB>TEXT.
struct LogLine {
  int frame = 0;
  std::string level;
  std::string text;
};

inline std::vector<LogLine> ReadLog(const std::filesystem::path& file) {
  std::vector<LogLine> lines;
  std::istringstream in(ReadFile(file));
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find('\t'), b = line.find('\t', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    lines.push_back(
        {std::stoi(line.substr(0, a)), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return lines;
}

/// The lines whose text contains `needle`, in log order.
inline std::vector<const LogLine*> Matching(const std::vector<LogLine>& log,
                                            const std::string& needle) {
  std::vector<const LogLine*> found;
  for (const LogLine& line : log)
    if (line.text.find(needle) != std::string::npos) found.push_back(&line);
  return found;
}

/// Index of the first line at or after `from` whose text contains `needle`, or -1.
inline int Find(const std::vector<LogLine>& log, const std::string& needle, int from = 0) {
  for (int i = from; i < static_cast<int>(log.size()); ++i)
    if (log[i].text.find(needle) != std::string::npos) return i;
  return -1;
}

}  // namespace testing_support
