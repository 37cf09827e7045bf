#pragma once
#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "app/bot/bot_mode.h"
#include "app/bot/kite_steering.h"
#include "app/bot/run_record.h"
#include "platform/engine/math.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// Plays one run the way a player does, through the player's inputs only: it presses and drags
/// the joystick (a finger on the joystick screen) to steer, and taps buttons and cards at their
/// place on screen, so every tap goes through the same dispatch as a finger's. It starts the
/// chapter from the home screen, picks level-up cards by `PickCard`, opens chests (declining
/// advert rewards unless `acceptAdverts`), goes on from the end screen, and ends once the home
/// screen is back. Deterministic for a seed: its only randomness is its own generator.
///
/// Meanwhile it keeps the run's figures (`record()`) and notices a run that stops making
/// progress: the game clock paused while no view offers anything to tap, or no end in sight.
class AutoplayBot {
 public:
  /// Engine seconds between two taps, so every view has time to answer.
  static constexpr double kTapGap = 0.2;
  /// Engine seconds the game clock may stay paused before the run counts as stalled (a view that
  /// answers the bot's taps resumes it within a few seconds; an advert does not count).
  static constexpr double kStallTime = 30;
  /// Engine seconds the home screen may take to offer the start button.
  static constexpr double kBootTime = 60;
  /// Engine seconds a run may take beyond its chapter's length (the chapter title, the views'
  /// animations and pauses count too).
  static constexpr double kOvertime = 600;

  AutoplayBot(BotMode mode, bool acceptAdverts, uint32_t seed);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  /// Before a frame's logic: this frame's taps and joystick movement.
  void Act();
  /// After a frame's logic: the figures and the progress checks.
  void Observe();
  /// The run is over (back home) or stalled.
  bool Done() const { return phase_ == Phase::Done; }
  const RunRecord& record() const { return record_; }
  /// A run cut off before its end (`--frames`): takes the figures reached so far into the record.
  void RecordCutOff();

 private:
  enum class Phase { Home, Playing, Done };

  bool HandleViews();
  bool HandleLevelUp();
  bool HandleChest();
  bool HandleEndScreen();
  void Steer();
  engine::Vector2 WanderDirection();
  SteeringScene ReadScene();

  /// Taps the centre of `object`; false when it is off every canvas or a tap is too soon.
  bool Tap(const engine::GameObject& object);
  /// Taps the named button when it is shown and takes input.
  bool TapButton(const std::string& name);
  bool CanTap() const;
  void HoldJoystick(engine::Vector2 direction);
  void ReleaseJoystick();

  void Sample();
  void TrackBosses();
  void RecordEnd();
  /// Time, level, kills, gold and weapons as they stand.
  void RecordProgress();
  void Stall(const std::string& reason);

  BotMode mode_;
  bool acceptAdverts_;
  std::mt19937 random_;
  Phase phase_ = Phase::Home;
  RunRecord record_;
  int logListener_ = -1;

  double lastTap_ = -1e9;
  double startedAt_ = 0;
  double waitingSince_ = -1;
  double wallStart_ = 0;
  int32_t coinsAtStart_ = 0;
  int endTime_ = 0;

  bool fingerDown_ = false;
  engine::Vector2 fingerAt_;
  engine::Vector2 lastDirection_;

  bool levelUpShown_ = false;
  bool cardTapped_ = false;
  bool chestShown_ = false;
  long long steerFrames_ = 0;
  float wanderUntil_ = 0;
  engine::Vector2 wanderDirection_;

  std::map<std::string, size_t> bossIndex_;
  std::map<std::string, engine::Vector2> lastPositions_;
};

}  // namespace dispeller
