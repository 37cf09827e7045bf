#pragma once
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

/// Moves work finished on other threads onto the main thread. Any thread may Enqueue; the frame
/// loop calls RunPending once per frame on the main thread, which runs the actions queued before
/// the call, in the order they were queued. Actions queued while RunPending runs (by an action or
/// another thread) wait for the next frame. A throwing action is logged and the rest still run.
class MainThreadDispatcher {
 public:
  MainThreadDispatcher() = default;
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  /// The process-wide dispatcher that the frame loop drains.
  static MainThreadDispatcher& Instance();

  /// Queues `action` for the main thread; safe from any thread. Does not log (the log sink is
  /// main-thread only); an empty action is reported when its turn comes.
  void Enqueue(std::function<void()> action);

  /// Main thread only. Runs the actions queued so far; returns how many ran (failed ones included).
  size_t RunPending();

  /// Actions waiting for the next RunPending.
  size_t PendingCount() const;
  /// Drops the actions still waiting (the process-wide reset); safe from any thread.
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace platform
