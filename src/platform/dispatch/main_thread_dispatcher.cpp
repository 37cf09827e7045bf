#include "platform/dispatch/main_thread_dispatcher.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"

namespace platform {

MainThreadDispatcher& MainThreadDispatcher::Instance() {
  static MainThreadDispatcher instance;
  return instance;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

size_t MainThreadDispatcher::RunPending() {
  // Take the batch and release the lock, so actions may enqueue and workers never wait on one.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (auto& action : batch) {
    if (!action) {
      engine::Log::Error("MainThreadDispatcher: skipped an empty action");
      continue;
    }
    try {
      action();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("MainThreadDispatcher: an action failed: ") + e.what());
    } catch (...) {
      engine::Log::Error("MainThreadDispatcher: an action failed with an unknown exception");
    }
  }
  return batch.size();
}

size_t MainThreadDispatcher::PendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainThreadDispatcher::Clear() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
  }
  // The actions are destroyed outside the lock: what they captured may enqueue again.
}

}  // namespace platform
