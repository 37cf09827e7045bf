/*
 * Keeps the latest log lines in one function-local state, filled by a listener on the log sink;
 * past the capacity the oldest line is dropped for each new one.
 */
#include "services/log_history.h"

namespace Zelk {
namespace {
struct State {
  int listener = -1;
  size_t version = 0;
  std::deque<engine::LogLine> lines;
};
State& TheState() {
  static State state;
  return state;
}
}  // namespace

void LogHistory::Start() {
  State& state = TheState();
  if (state.listener >= 0) return;
  state.listener = engine::Log::AddListener([](const engine::LogLine& line) {
    State& s = TheState();
    s.lines.push_back(line);
    if (s.lines.size() > kCapacity) s.lines.pop_front();
    ++s.version;
  });
}

void LogHistory::Stop() {
  State& state = TheState();
  if (state.listener >= 0) engine::Log::RemoveListener(state.listener);
  // Puts the listener back to -1, so Start can register again, and the version to 0.
  state = State();
}

const std::deque<engine::LogLine>& LogHistory::Lines() { return TheState().lines; }
size_t LogHistory::Version() { return TheState().version; }

}  // namespace Zelk
