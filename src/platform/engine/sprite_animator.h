#pragma once
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/copy_on_write.h"
#include "platform/engine/ref.h"
#include "platform/engine/sprite.h"
#include "platform/engine/time.h"

namespace engine {

class Image;

/// One named animation: pictures shown in turn at a fixed rate.
struct SpriteAnimationState {
  std::string name;
  /// A frame that failed to load stays as an empty slot (keeping the timing) and is not shown.
  std::vector<std::shared_ptr<Sprite>> frames;
  /// Frames per second at speed 1.
  float fps = 8;
  bool loop = true;
  /// Seconds of one pass through the frames.
  double Length() const { return fps > 0 ? static_cast<double>(frames.size()) / fps : 0; }
};

/// Flip-book animation of an Image (`target`, else the one on the same object): named states, each
/// a list of sprites with a frame rate, played on engine time times `speed` (0 holds the current
/// frame; the game sets it to 0 while it is paused and lower for slowed units). A looping state
/// wraps to its first frame; a non-looping one stays on its last.
class SpriteAnimator : public Component {
  // First, so that it takes the room the component leaves at its end.
  bool steps_ = false;  // `stepping_` and not `paused_`: the one test of a frame's update

 public:
  /// Multiplies the frame rate of every state.
  float speed = 1;
  /// Holds the current frame while set, whatever `speed` is (the game pauses its battlefield
  /// this way, so a unit's own slower speed survives the pause).
  bool paused() const { return paused_; }
  void SetPaused(bool paused) {
    paused_ = paused;
    steps_ = stepping_ && !paused_;
  }

  /// State played when the animator wakes up, if no state was played before.
  const std::string& defaultState() const { return setup_->defaultState; }
  void SetDefaultState(std::string name);
  /// The picture to animate; empty: the Image on the animator's own object.
  Ref<Image> target() const { return targetSet_ ? image_ : Ref<Image>(); }
  void SetTarget(Ref<Image> image);

  /// Adds a state (replacing one of the same name) from sprite resource paths
  /// ("character/dispeller/walk_1", ...).
  void AddState(const std::string& name, const std::vector<std::string>& framePaths, float fps,
                bool loop = true);
  void AddState(SpriteAnimationState state);
  /// The states as one list that other animators may hold too (every copy of a template
  /// shares its list); a later AddState copies it first. Only for an animator without states.
  using StateList = std::vector<SpriteAnimationState>;
  void ShareStates(std::shared_ptr<StateList> list);
  bool HasState(const std::string& name) const;
  const StateList& states() const { return setup_->states ? *setup_->states : kNoStates; }

  /// Switches to a state from its first frame; does nothing when it is already playing, so a
  /// per-frame "play walking" call does not restart the walk. An unknown name logs an error and
  /// keeps the current state.
  void Play(const std::string& name);
  /// Plays a state from a point given as a fraction of its length (0 first frame, 0.5 halfway);
  /// restarts even when it is already playing. Looping states wrap fractions beyond 1.
  void Play(const std::string& name, float normalizedOffset);

  /// The state playing, or "" before any.
  const std::string& currentState() const;
  /// Index of the frame shown, or -1 before any state plays.
  int currentFrame() const { return frame_; }
  /// Position in the current pass as a fraction of the state's length, in [0, 1].
  float normalizedTime() const;
  /// A non-looping state has reached its end.
  bool isFinished() const;

  void Awake() override;
  /// One sum and two comparisons while the shown frame holds (the update pass calls this
  /// directly, without a virtual call); the rest of the step only when the time leaves the hold.
  void Update() override {
    if (!steps_) return;
    time_ += static_cast<double>(Time::deltaTime) * speed;
    if (time_ >= holdFrom_ && time_ < holdUntil_) return;  // the same frame, inside the pass
    Advance();
  }

 private:
  /// The step after the time left the hold: wraps or clamps it and shows the frame it reaches.
  void Advance();
  void ShowFrame(bool force);
  void ShowFrame(const SpriteAnimationState& state, bool force);  // `state`: the current one
  /// Shows the frame of unwrapped frame number `number` (⌊(time + slack) × fps⌋) of the current
  /// state, which has frames and lasts `length`, and holds it.
  void ShowFrameAt(const SpriteAnimationState& state, double number, double length, bool force);
  void Hold(const SpriteAnimationState& state, double length);  // the current state
  /// The picture the frames go to: `image_` while it lives, else `FindOwnImage`.
  Image* TargetImage();
  Image* FindOwnImage();

  // What copies of one template share: the states and the default state's name.
  struct Setup {
    std::shared_ptr<StateList> states;  // null: none yet
    std::string defaultState;
  };

  static inline const StateList kNoStates{};
  bool paused_ = false;
  bool loop_ = true;         // the current state loops
  bool stepping_ = false;    // a state with frames and a positive length plays
  bool targetSet_ = false;   // `image_` is the chosen target, not the object's own Image
  CopyOnWrite<Setup> setup_;
  // The picture the frames go to: the target, or the Image found on the animator's own object.
  Ref<Image> image_;
  double time_ = 0;  // seconds into the current pass of the state
  // The current state's timing, taken whenever its frame is shown: the frame only changes when
  // the unwrapped frame number ⌊(time + slack) × fps⌋ leaves `frameNumber_`.
  double frameNumber_ = -std::numeric_limits<double>::infinity();
  // Times within which the shown frame stays and the pass neither wraps nor clamps, kept a hair
  // inside the exact bounds: a frame's update is one sum and two comparisons until the time
  // leaves them, and the full computation decides every time outside.
  double holdFrom_ = 0;
  double holdUntil_ = 0;
  int stateIndex_ = -1;
  int frame_ = -1;
};

}  // namespace engine
