#pragma once
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio.h"

namespace engine {

/// Sound through SDL_mixer: every clip is decoded into memory; music plays on a reserved mixer
/// channel, effects on the others. Voice ids count up and are not reused, so a stale id never
/// controls a later sound that happens to get the same channel.
class MixerAudioDevice : public AudioDevice {
 public:
  /// Effect channels; the music channel comes on top.
  static constexpr int kEffectChannels = 32;

  /// Opens the default audio device at 44.1 kHz stereo; null with `error` when there is none.
  static std::unique_ptr<MixerAudioDevice> Create(std::string& error);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  std::shared_ptr<AudioClip> LoadClip(const std::string& file) override;
  void PlayMusic(const AudioClip& clip, bool loop) override;
  void StopMusic() override;
  int PlayEffect(const AudioClip& clip, bool loop, float volume) override;
  void StopEffect(int voice) override;
  bool IsEffectPlaying(int voice) override;
  void SetVolumes(float music, float effects) override;

 private:
  MixerAudioDevice() = default;
  Mix_Chunk* Chunk(const AudioClip& clip) const;
  // The channel currently playing `voice`, or -1.
  int ChannelOf(int voice) const;
  void ApplyVolume(int channel);

  struct ChannelState {
    int voice = 0;
    float volume = 1;
  };
  // Index + 1 is the clip's device handle.
  std::vector<Mix_Chunk*> chunks_;
  std::vector<ChannelState> channels_;  // by mixer channel; 0 is the music channel
  int nextVoice_ = 1;
  float musicVolume_ = 1, effectsVolume_ = 1;
  int bytesPerSecond_ = 0;
};

}  // namespace engine
