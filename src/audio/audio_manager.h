#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/lazy_singleton.h"
#include "frame/update_func_handle.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
}

namespace dispeller {

/// Plays the music and the sound effects by name; clips are the audio resources "Audio/" + name.
/// The music plays on the audio source of the "UICamera" object; every effect gets a short-lived
/// object "sound" of its own under that camera, removed 0.5 s after its clip ended. Effects are
/// timed on engine time, so they finish while the game clock is paused.
class AudioManager : public LazySingleton<AudioManager> {
 public:
  /// Raised by one for every effect; keys are its decimal text, "1", "2", ..., never reused.
  int64_t KeyCount = 0;
  /// The "UICamera" object.
  engine::Ref<engine::GameObject> uiCameraTransform;
  /// Effect objects by key, while they exist: an effect's entry goes with its object, when it
  /// has finished or is stopped, so the table holds only the few effects playing now.
  std::unordered_map<std::string, engine::Ref<engine::GameObject>> Audios;

  /// Finds the "UICamera" object.
  void Init();
  /// Restarts the music from the beginning with the clip "Audio/" + `soundName`, looping.
  void ChangeBGM(const std::string& soundName);
  /// Plays an effect; returns its key. `onPlayComplete` runs once, in the first frame whose
  /// engine time is past the clip's end (not for looping effects, nor for stopped ones).
  template <class F>
    requires std::invocable<F&>
  std::string PlaySound(const std::string& soundName, F&& onPlayComplete, bool isLoop = false) {
    return Play(soundName, std::function<void()>(std::forward<F>(onPlayComplete)), isLoop);
  }
  std::string PlaySound(const std::string& soundName, bool isLoop = false) {
    return Play(soundName, nullptr, isLoop);
  }
  /// Stops an effect (the looping footsteps) and forgets its key; the empty key is ignored.
  void StopSound(const std::string& AudioKey, bool isDestroy = true);

 private:
  friend class LazySingleton<AudioManager>;
  AudioManager() = default;
  /// The camera object, looked up again when it did not exist yet at `Init`.
  engine::GameObject* CameraObject();
  std::string Play(const std::string& soundName, std::function<void()> onPlayComplete, bool isLoop);
  /// Destroys an effect's object and drops its entry.
  void Forget(const std::string& key);

  /// A running non-looping effect, in play order.
  struct TimedEffect {
    int64_t key;
    double start;
    double length;
    std::function<void()> onPlayComplete;
    bool completed = false;
    /// Stopped: it never completes and its entry is dropped at the next tick.
    bool stopped = false;
    double GoneAt() const;
    /// When the effect next needs a look: its completion, or once completed its removal.
    double NextDue() const;
  };
  std::vector<TimedEffect> timed_;
  /// One update function for every running effect: completions, then the effects whose linger
  /// has passed go. Registered again by the first play of a new run (the end of a run drops it).
  UpdateFuncHandle ticker_;
  /// The earliest `NextDue` of the running effects (or earlier): until then a tick has nothing
  /// to do.
  double nextDue_ = std::numeric_limits<double>::infinity();
  void Tick();
  /// Forgets the effects for which `expired` holds, in play order.
  template <class Expired>
  void ForgetTimed(Expired expired);
  /// Forgets the effects left behind by the end of a run whose removal time passed long ago;
  /// the ticker registered next takes care of the others.
  void SweepExpired();
  /// "Audio/" + a sound name, kept to spare building the path for every effect.
  std::string clipPath_;
};

}  // namespace dispeller
