#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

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
  std::map<std::string, engine::Ref<engine::GameObject>> Audios;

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
  /// Destroys an effect's object and drops its entry and removal time.
  void Forget(const std::string& key);
  /// Removes effects whose own clean-up was dropped with the update functions at the end of a
  /// run (their removal time passed long ago).
  void SweepExpired();

  /// Each running non-looping effect: the engine time at which its object goes, and a flag
  /// that turns true when it leaves `Audios`, which its clean-up reads every frame instead of
  /// looking its key up.
  struct Removal {
    double time;
    std::shared_ptr<bool> ended;
  };
  std::map<std::string, Removal> removalTimes_;
  /// Drops an effect's removal time and marks it ended.
  void EndRemoval(const std::string& key);
  /// Each running non-looping effect's clean-up in the update pass, by effect key.
  std::map<std::string, UpdateFuncHandle> cleanups_;
  // The game time of the last sweep. A sweep at the same time finds nothing new (effects added
  // since expire later), so a frame with many effects sweeps once.
  double lastSweep_ = -1;
};

}  // namespace dispeller
