#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/engine/audio.h"

namespace engine {

/// The audio device of headless runs (and of windows without a sound device): makes no sound
/// and starts no audio thread, but decodes each file's header to know the clip's length and
/// keeps every voice's play state on engine time, so game code sees sounds end as it would
/// with audio.
class SilentAudioDevice : public AudioDevice {
 public:
  /// Effect voices that may play at once, as on the mixer device.
  static constexpr int kMaxVoices = 32;

  std::shared_ptr<AudioClip> LoadClip(const std::string& file) override;
  void PlayMusic(const AudioClip& clip, bool loop) override;
  void StopMusic() override;
  int PlayEffect(const AudioClip& clip, bool loop, float volume) override;
  void StopEffect(int voice) override;
  bool IsEffectPlaying(int voice) override;
  void SetVolumes(float music, float effects) override;

  /// Length in seconds of a WAV or Ogg Vorbis file; negative with `error` when it cannot be read.
  static double ClipLength(const std::string& file, std::string& error);

 private:
  struct Voice {
    double start = 0;
    double length = 0;
    bool loop = false;
  };
  bool Playing(const Voice& voice) const;
  void ForgetFinished();

  int nextHandle_ = 1;
  int nextVoice_ = 1;
  std::map<int, Voice> voices_;
};

}  // namespace engine
