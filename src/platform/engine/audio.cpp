/*
 * Sends music and effects to one process-wide device, held as a plain pointer and not owned here.
 * Without a device, nothing plays, but the music clip is still remembered.
 */
#include "platform/engine/audio.h"

namespace engine {
namespace {
AudioDevice* currentDevice = nullptr;
std::shared_ptr<AudioClip>& CurrentMusic() {
  static std::shared_ptr<AudioClip> clip;
  return clip;
}
}  // namespace

AudioDevice* GetAudioDevice() { return currentDevice; }
void SetAudioDevice(AudioDevice* device) { currentDevice = device; }

void MusicChannel::Play(const std::shared_ptr<AudioClip>& clip, bool loop) {
  CurrentMusic() = clip;
  if (clip && currentDevice) currentDevice->PlayMusic(*clip, loop);
}

void MusicChannel::Stop() {
  CurrentMusic().reset();
  if (currentDevice) currentDevice->StopMusic();
}

const std::shared_ptr<AudioClip>& MusicChannel::Current() { return CurrentMusic(); }

void AudioSource::Play() {
  // A source holds one voice at most: starting another without this would lose the old id, and a
  // looping effect could no longer be stopped.
  Stop();
  if (clip && currentDevice) voice_ = currentDevice->PlayEffect(*clip, loop, volume);
}

void AudioSource::Stop() {
  if (voice_ && currentDevice) currentDevice->StopEffect(voice_);
  // Zero means no voice, so OnDestroy after OnDisable stops nothing twice.
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  return voice_ && currentDevice && currentDevice->IsEffectPlaying(voice_);
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
