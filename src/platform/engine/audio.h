#pragma once
#include <memory>
#include <string>

#include "platform/engine/component.h"

namespace engine {

/// A decoded sound. `length` is known even on the silent headless device.
class AudioClip {
 public:
  std::string name;
  /// Seconds.
  float length = 0;
  /// The device's handle for the decoded samples (0: not playable).
  int deviceHandle = 0;
};

/// What the engine needs from an audio backend: one music channel and any number of effect
/// voices. The headless device keeps lengths and play state but makes no sound.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Decodes a WAV or OGG file; null when it cannot be read.
  virtual std::shared_ptr<AudioClip> LoadClip(const std::string& file) = 0;
  virtual void PlayMusic(const AudioClip& clip, bool loop) = 0;
  virtual void StopMusic() = 0;
  /// Starts an effect voice; returns a voice id (> 0) or 0 when none is free.
  virtual int PlayEffect(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void StopEffect(int voice) = 0;
  virtual bool IsEffectPlaying(int voice) = 0;
  /// 0..1 for music and effects.
  virtual void SetVolumes(float music, float effects) = 0;
};

AudioDevice* GetAudioDevice();
void SetAudioDevice(AudioDevice* device);

/// The music channel: one clip at a time, looping or not; `Play` restarts it.
class MusicChannel {
 public:
  static void Play(const std::shared_ptr<AudioClip>& clip, bool loop = true);
  static void Stop();
  static const std::shared_ptr<AudioClip>& Current();
};

/// An effect source on a scene object: a clip, a loop flag, play and stop.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  float volume = 1;
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int voice_ = 0;
};

}  // namespace engine
