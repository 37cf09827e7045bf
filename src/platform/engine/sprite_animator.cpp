#include "platform/engine/sprite_animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

// Frame times are sums of float frame steps; this keeps a frame boundary that lands exactly on
// a step (8 fps at 60 fps after 7.5 frames, ...) from showing one step late.
constexpr double kSlack = 1e-6;

const std::string kNoState;

// std::floor without the library call (the build targets baseline x86-64, which has no rounding
// instruction): exact, as truncating a double of magnitude below 2^52 loses only its fraction.
inline double Floor(double x) {
  if (!(std::fabs(x) < 0x1p52)) return std::floor(x);  // large, infinite or NaN
  const double whole = static_cast<double>(static_cast<long long>(x));
  return whole > x ? whole - 1 : whole;
}

}  // namespace

void SpriteAnimator::AddState(const std::string& name, const std::vector<std::string>& framePaths,
                              float fps, bool loop) {
  SpriteAnimationState state;
  state.name = name;
  state.fps = fps;
  state.loop = loop;
  for (const std::string& path : framePaths) state.frames.push_back(Resources::LoadSprite(path));
  AddState(std::move(state));
}

void SpriteAnimator::SetDefaultState(std::string name) {
  if (name != setup_->defaultState) setup_.Edit().defaultState = std::move(name);
}

void SpriteAnimator::SetTarget(Ref<Image> image) {
  targetSet_ = image.IsValid();
  image_ = targetSet_ ? std::move(image) : Ref<Image>();
}

void SpriteAnimator::ShareStates(std::shared_ptr<StateList> list) {
  if (states().empty()) {
    setup_.Edit().states = std::move(list);
    return;
  }
  for (const SpriteAnimationState& state : *list) AddState(state);
}

void SpriteAnimator::AddState(SpriteAnimationState state) {
  std::shared_ptr<StateList>& shared = setup_.Edit().states;
  if (!shared) shared = std::make_shared<StateList>();
  else if (shared.use_count() > 1) shared = std::make_shared<StateList>(*shared);
  StateList& list = *shared;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == state.name) {
      list[i] = std::move(state);
      if (static_cast<int>(i) == stateIndex_) ShowFrame(true);
      return;
    }
  list.push_back(std::move(state));
}

bool SpriteAnimator::HasState(const std::string& name) const {
  return std::any_of(states().begin(), states().end(),
                     [&](const SpriteAnimationState& s) { return s.name == name; });
}

void SpriteAnimator::Play(const std::string& name) {
  if (stateIndex_ >= 0 && states()[stateIndex_].name == name) return;
  Play(name, 0);
}

void SpriteAnimator::Play(const std::string& name, float normalizedOffset) {
  auto it = std::find_if(states().begin(), states().end(),
                         [&](const SpriteAnimationState& s) { return s.name == name; });
  if (it == states().end()) {
    std::string where = gameObject() ? gameObject()->PathName() : std::string("?");
    Log::Error("SpriteAnimator on \"" + where + "\": no state \"" + name + "\"");
    return;
  }
  stateIndex_ = static_cast<int>(it - states().begin());
  double length = it->Length();
  double offset = std::isfinite(normalizedOffset) ? normalizedOffset : 0.0;
  if (it->loop)
    offset -= std::floor(offset);
  else
    offset = std::clamp(offset, 0.0, 1.0);
  time_ = offset * length;
  ShowFrame(true);
}

const std::string& SpriteAnimator::currentState() const {
  return stateIndex_ >= 0 ? states()[stateIndex_].name : kNoState;
}

float SpriteAnimator::normalizedTime() const {
  if (stateIndex_ < 0) return 0;
  double length = states()[stateIndex_].Length();
  return length > 0 ? static_cast<float>(std::clamp(time_ / length, 0.0, 1.0)) : 0.0f;
}

bool SpriteAnimator::isFinished() const {
  if (stateIndex_ < 0) return false;
  const SpriteAnimationState& s = states()[stateIndex_];
  return !s.loop && time_ + kSlack >= s.Length();
}

void SpriteAnimator::Awake() {
  if (stateIndex_ < 0 && !defaultState().empty()) Play(defaultState());
}

void SpriteAnimator::Advance() {
  const SpriteAnimationState& state = (*setup_->states)[stateIndex_];
  const double length = state.Length();
  if (loop_) {
    // Kept within one pass so long runs keep their precision; negative speeds play backwards.
    if (time_ + kSlack >= length || time_ < 0)
      time_ -= std::floor((time_ + kSlack) / length) * length;
    if (time_ < 0) time_ = 0;
  } else {
    time_ = std::clamp(time_, 0.0, length);
  }
  const double number = (time_ + kSlack) * state.fps;
  if (number >= frameNumber_ && number < frameNumber_ + 1) return;  // the same frame
  // The state is the one whose timing was taken when its frame was last shown, and it has
  // frames (it steps), so only the frame and the hold change.
  ShowFrameAt(state, Floor(number), length, false);
}

void SpriteAnimator::ShowFrame(bool force) {
  if (stateIndex_ >= 0) ShowFrame(states()[stateIndex_], force);
}

void SpriteAnimator::ShowFrame(const SpriteAnimationState& s, bool force) {
  const double length = s.Length();
  stepping_ = length > 0;
  steps_ = stepping_ && !paused_;
  loop_ = s.loop;
  frameNumber_ = -std::numeric_limits<double>::infinity();
  holdFrom_ = holdUntil_ = 0;  // empty
  if (s.frames.empty()) return;
  ShowFrameAt(s, Floor((time_ + kSlack) * s.fps), length, force);
}

inline Image* SpriteAnimator::TargetImage() {
  if (Image* image = image_.get()) return image;
  return FindOwnImage();
}

void SpriteAnimator::ShowFrameAt(const SpriteAnimationState& s, double number, double length,
                                 bool force) {
  const int count = static_cast<int>(s.frames.size());
  int index = static_cast<int>(number);
  if (s.loop)
    index = index >= 0 ? index % count : ((index % count) + count) % count;
  else
    index = std::clamp(index, 0, count - 1);
  frameNumber_ = number;
  Hold(s, length);
  if (index == frame_ && !force) return;
  frame_ = index;
  const std::shared_ptr<Sprite>& sprite = s.frames[index];
  if (!sprite) return;  // failed to load: the previous picture stays
  if (Image* image = TargetImage()) image->sprite = sprite;
}

void SpriteAnimator::Hold(const SpriteAnimationState& s, double length) {
  if (!(s.fps > 0) || !(length > 0)) return;
  // Exactly, the frame stays while frameNumber ≤ (t + slack) × fps < frameNumber + 1, and the
  // pass goes on while 0 ≤ t and t + slack < length (looping) or t ≤ length (not looping). Each
  // bound is monotonic in t, so the hold is one interval; the bounds below come within a few
  // units of rounding of the exact ones, and the margin keeps them inside.
  const double fps = s.fps;
  const double margin = 1e-9 * (1 + length);
  const double frameStart = frameNumber_ / fps - kSlack;
  const double frameEnd = (frameNumber_ + 1) / fps - kSlack;
  const double passEnd = loop_ ? length - kSlack : length;
  holdFrom_ = frameStart > 0 ? frameStart + margin : 0.0;
  holdUntil_ = std::min(frameEnd, passEnd) - margin;
}

Image* SpriteAnimator::FindOwnImage() {
  // The target is gone (or there was none): the object's own Image from now on.
  targetSet_ = false;
  image_.Reset();
  if (gameObject())
    if (Image* image = gameObject()->GetComponent<Image>()) image_ = image->RefAs<Image>();
  return image_.get();
}

}  // namespace engine
