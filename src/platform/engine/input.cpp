/*
 * Buffers input between frames and turns it into state that holds still for one frame. The push
 * calls only append to queues; BeginFrame drains them in arrival order, and the key, axis and
 * controller getters read what it left. Pointer events are handed back to the caller instead, and
 * UpdateTouches then applies them to the touch list one at a time. All of it shares the single
 * State behind S().
 */
#include "platform/engine/input.h"

#include <algorithm>

namespace engine {
namespace {
struct State {
  std::vector<PointerInput> queuedPointers;
  std::vector<std::pair<std::string, bool>> queuedKeys;
  std::set<std::string> held;
  std::set<std::string> downThisFrame;
  std::set<std::string> takenThisFrame;
  std::vector<Touch> touches;
  std::vector<std::pair<std::string, float>> queuedAxes;
  std::map<std::string, float, std::less<>> axes;
  std::vector<bool> queuedControllers;
  int controllers = 0;
  bool removedThisFrame = false;
};
State& S() {
  static State state;
  return state;
}
}  // namespace

void Input::PushPointer(PointerInput input) { S().queuedPointers.push_back(input); }
void Input::PushKey(const std::string& key, bool down) { S().queuedKeys.emplace_back(key, down); }

void Input::PushAxis(const std::string& axis, float value) {
  S().queuedAxes.emplace_back(axis, std::clamp(value, -1.0f, 1.0f));
}
void Input::PushControllerEvent(bool connected) { S().queuedControllers.push_back(connected); }

// Queued pointers, queued controller events and the controller count survive, so a controller
// change pushed before a reset still counts at the next BeginFrame.
void Input::Reset() {
  S().queuedAxes.clear();
  S().axes.clear();
  S().held.clear();
  S().downThisFrame.clear();
  S().takenThisFrame.clear();
  S().queuedKeys.clear();
  S().touches.clear();
}

void Input::Clear() { S() = State{}; }

bool Input::GetKeyDown(const std::string& key) { return S().downThisFrame.count(key) > 0; }
bool Input::TakeKeyDown(const std::string& key) {
  // The insert runs only for a key pressed this frame, and its second is true only for the first
  // caller. BeginFrame empties the set, so the next press can be taken again.
  return GetKeyDown(key) && S().takenThisFrame.insert(key).second;
}
bool Input::GetKey(const std::string& key) { return S().held.count(key) > 0; }
float Input::GetAxis(const std::string& axis) {
  auto it = S().axes.find(axis);
  return it == S().axes.end() ? 0.0f : it->second;
}
int Input::controllerCount() { return S().controllers; }
bool Input::ControllerRemovedThisFrame() { return S().removedThisFrame; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
// This is the live list: UpdateTouches can add or erase entries while a caller holds the
// reference, which invalidates its iterators.
const std::vector<Touch>& Input::touches() { return S().touches; }

std::vector<PointerInput> Input::BeginFrame() {
  State& s = S();
  s.downThisFrame.clear();
  s.takenThisFrame.clear();
  for (auto& [key, down] : s.queuedKeys) {
    if (down) {
      // The test must precede the insert below: a repeated down for a held key is then no new
      // press. A down and an up queued together leave GetKeyDown true and GetKey false for the
      // frame.
      if (!s.held.count(key)) s.downThisFrame.insert(key);
      s.held.insert(key);
    } else {
      s.held.erase(key);
    }
  }
  s.queuedKeys.clear();
  for (auto& [axis, value] : s.queuedAxes) s.axes[axis] = value;
  s.queuedAxes.clear();
  s.removedThisFrame = false;
  for (bool connected : s.queuedControllers) {
    if (connected) {
      ++s.controllers;
    } else {
      // The count stops at 0 on a surplus removal, yet the removal is still reported for this
      // frame.
      s.controllers = std::max(0, s.controllers - 1);
      s.removedThisFrame = true;
    }
  }
  s.queuedControllers.clear();
  std::vector<PointerInput> pointers = std::move(s.queuedPointers);
  // A moved-from vector has an unspecified content, so it is emptied explicitly before the next
  // pushes.
  s.queuedPointers.clear();
  return pointers;
}

// The touch list follows the dispatched events so handlers see the count as of their event.
void UpdateTouches(const PointerInput& p) {
  auto& touches = S().touches;
  auto it = std::find_if(touches.begin(), touches.end(),
                         [&](const Touch& t) { return t.fingerId == p.pointerId; });
  switch (p.action) {
    case PointerAction::Down:
      // A second Down for a known finger only moves its touch, which keeps one entry per id.
      if (it == touches.end()) touches.push_back({p.pointerId, p.position});
      else it->position = p.position;
      break;
    case PointerAction::Move:
      if (it != touches.end()) it->position = p.position;
      break;
    case PointerAction::Up:
      if (it != touches.end()) touches.erase(it);
      break;
  }
}

}  // namespace engine
