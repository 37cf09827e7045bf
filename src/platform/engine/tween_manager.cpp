#include "platform/engine/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/tween_state.h"
#include "platform/engine/tween_target_index.h"

namespace engine {
namespace {

// Engine time is a sum of float frame steps; this slack lets a tween of 0.3 s at 60 fps end on
// frame 18 whatever the rounding (routines compare their waits the same way).
constexpr double kTimeSlack = 1e-6;

struct Registry {
  std::vector<std::shared_ptr<TweenState>> tweens;
  // Made while a step runs; they join once it is over.
  std::vector<std::shared_ptr<TweenState>> pending;
  // Bound tweens not yet removed, by the address of their object, in the order they were
  // added (the order of `tweens` then `pending`): killing an object's tweens, which every
  // death does, looks at that object's tweens only.
  TweenTargetIndex byTarget;
  bool stepping = false;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Runs one of a tween's functions; a failure is logged and stops that tween.
template <class F>
bool Guarded(TweenState& s, const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("Tween ") + what + " failed");
  }
  s.done = true;
  return false;
}

// Calls a stored callback from a moved-out copy, so a callback that replaces its own slot
// through a handle does not destroy the function that is running.
bool Call(TweenState& s, std::function<void()>& slot, const char* what) {
  if (!slot) return true;
  std::function<void()> f = std::move(slot);
  bool ok = Guarded(s, what, f);
  if (!slot) slot = std::move(f);
  return ok;
}

int LoopCount(const TweenState& s) { return s.loops < 0 ? -1 : std::max(1, s.loops); }

// Where the last cycle ends: at the start value after an even number of yoyo cycles.
float FinalFraction(const TweenState& s) {
  int loops = LoopCount(s);
  return s.loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f;
}

bool Apply(TweenState& s, float fraction) {
  s.begun = true;
  if (s.field.kind != FieldTween::Kind::None) {
    ApplyField(s.field, fraction);
    return true;
  }
  if (!s.apply) return true;
  return Guarded(s, "setter", [&] { s.apply(fraction); });
}

void Advance(TweenState& s, double now) {
  if (s.done) return;
  if (!s.TargetAlive()) {
    s.done = true;  // the object went away: die silently
    return;
  }
  double elapsed = now - s.startTime;
  if (elapsed + kTimeSlack < s.delay) return;
  double active = std::max(0.0, elapsed - s.delay);
  int loops = LoopCount(s);

  bool finished = false;
  float fraction = 1;
  if (s.duration <= 0) {
    finished = loops != -1;
    fraction = finished ? FinalFraction(s) : 1.0f;
  } else {
    double cycles = (active + kTimeSlack) / s.duration;
    if (loops != -1 && cycles >= loops) {
      finished = true;
      fraction = FinalFraction(s);
    } else {
      double cycle = cycles < 1 ? 0.0 : std::floor(cycles);  // most tweens run one cycle
      float t = Clamp01(static_cast<float>((active - cycle * s.duration) / s.duration));
      bool backward = s.loopType == LoopType::Yoyo && static_cast<long long>(cycle) % 2 == 1;
      fraction = Evaluate(s.ease, backward ? 1 - t : t);
    }
  }

  if (!Apply(s, fraction) || s.done) return;
  if (s.onUpdate && (!Call(s, s.onUpdate, "OnUpdate") || s.done)) return;
  if (finished) {
    s.done = true;
    Call(s, s.onComplete, "OnComplete");
  }
}

void RemoveDone(Registry& r, std::vector<std::shared_ptr<TweenState>>& list) {
  std::erase_if(list, [&r](const std::shared_ptr<TweenState>& s) {
    if (!s->done) return false;
    r.byTarget.Remove(*s);
    return true;
  });
}

}  // namespace

void TweenManager::Step() {
  Registry& r = TheRegistry();
  if (r.stepping) return;  // a callback asked for a nested step: the current one covers it
  r.stepping = true;
  double now = Time::time;
  // The list neither grows nor shrinks during the step: new tweens wait in `pending`, and
  // killing (even everything) only marks tweens done until the step is over, so the list's own
  // owners keep each tween alive through its callbacks.
  for (size_t i = 0; i < r.tweens.size(); ++i) Advance(*r.tweens[i], now);
  r.stepping = false;
  RemoveDone(r, r.tweens);
  RemoveDone(r, r.pending);
  for (auto& s : r.pending) r.tweens.push_back(std::move(s));
  r.pending.clear();
}

void TweenManager::KillAll() {
  Registry& r = TheRegistry();
  for (auto& s : r.tweens) s->done = true;
  for (auto& s : r.pending) s->done = true;
  if (!r.stepping) {
    r.tweens.clear();
    r.pending.clear();
    r.byTarget.Clear();
  }
}

size_t TweenManager::ActiveCount() {
  const Registry& r = TheRegistry();
  size_t count = 0;
  for (auto& s : r.tweens) count += s->done ? 0 : 1;
  for (auto& s : r.pending) count += s->done ? 0 : 1;
  return count;
}

Tween TweenManager::Add(std::shared_ptr<TweenState> state) {
  Registry& r = TheRegistry();
  state->startTime = Time::time;
  if (!(state->duration > 0)) state->duration = 0;  // negative or NaN: complete on the next step
  Tween handle(state);
  if (state->bound) {
    state->indexedTarget = state->target.get();
    if (state->indexedTarget) r.byTarget.Insert(*state);
  }
  (r.stepping ? r.pending : r.tweens).push_back(std::move(state));
  return handle;
}

int TweenManager::Kill(GameObject* target, bool anyProperty, TweenProperty property,
                       bool complete) {
  if (!target) return 0;
  Registry& r = TheRegistry();
  TweenState* first = r.byTarget.First(target);
  if (!first) return 0;
  // Held while the completions run, as their callbacks may end the tweens' life otherwise.
  std::vector<std::shared_ptr<TweenState>> matches;
  for (TweenState* s = first; s; s = s->nextOnTarget)
    if (!s->done && s->bound && s->target.get() == target &&
        (anyProperty || s->property == property))
      matches.push_back(s->shared_from_this());
  int count = 0;
  for (auto& s : matches) {
    if (s->done) continue;  // an earlier completion callback already stopped it
    ++count;
    if (complete)
      Complete(*s);
    else
      s->done = true;
  }
  return count;
}

void TweenManager::Complete(TweenState& s) {
  if (s.done) return;
  if (!s.TargetAlive()) {
    s.done = true;
    return;
  }
  if (!Apply(s, FinalFraction(s)) || s.done) return;
  if (!Call(s, s.onUpdate, "OnUpdate") || s.done) return;
  s.done = true;
  Call(s, s.onComplete, "OnComplete");
}

}  // namespace engine
