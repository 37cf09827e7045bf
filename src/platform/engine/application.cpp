/*
 * Keeps the focus flag and passes its changes to registered listeners. SetFocused drops repeats,
 * stores the new value and then calls a copy of the listeners, so a change made by one of them
 * counts from the next focus change.
 */
#include "platform/engine/application.h"

#include <map>
#include <vector>

#include "platform/engine/log.h"

namespace engine {
namespace {

struct FocusListeners {
  int nextKey = 1;
  std::map<int, std::function<void(bool)>> byKey;
};

FocusListeners& Listeners() {
  static FocusListeners listeners;
  return listeners;
}

}  // namespace

int Application::AddFocusListener(std::function<void(bool focused)> listener) {
  FocusListeners& all = Listeners();
  // Keys rise from 1 and are not reused after a removal, so calls run in the order of adding.
  const int key = all.nextKey++;
  all.byKey.emplace(key, std::move(listener));
  return key;
}

void Application::RemoveFocusListener(int key) { Listeners().byKey.erase(key); }

void Application::SetFocused(bool focused) {
  if (focused == isFocused) return;
  // Set before the calls, so a listener reading the flag sees the new state.
  isFocused = focused;
  // A snapshot: a listener may add or remove listeners.
  std::vector<std::function<void(bool)>> calls;
  for (const auto& [key, listener] : Listeners().byKey) calls.push_back(listener);
  for (const auto& call : calls) {
    try {
      if (call) call(focused);
    } catch (const std::exception& e) {
      Log::Error(std::string("Focus listener failed: ") + e.what());
    }
  }
}

}  // namespace engine
