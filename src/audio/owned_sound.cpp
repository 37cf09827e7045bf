/*
 * Ties a sound to one handle by its key and its audio manager's number; moving empties the source,
 * and Stop clears both fields before calling the manager, so a second Stop does nothing.
 */
#include "audio/owned_sound.h"

#include <utility>

#include "audio/audio_manager.h"

namespace dispeller {

OwnedSound::OwnedSound(OwnedSound&& other) noexcept
    : manager_(other.manager_), key_(std::move(other.key_)) {
  other.manager_ = 0;
  // A moved-from string has an unspecified value, and IsPlaying goes by this key being empty.
  other.key_.clear();
}

OwnedSound& OwnedSound::operator=(OwnedSound&& other) noexcept {
  if (this != &other) {
    Stop();
    manager_ = other.manager_;
    key_ = std::move(other.key_);
    other.manager_ = 0;
    other.key_.clear();
  }
  return *this;
}

void OwnedSound::Play(const std::string& soundName, bool isLoop) {
  Stop();
  AudioManager& audio = AudioManager::Instance();
  key_ = audio.PlaySound(soundName, isLoop);
  manager_ = key_.empty() ? 0 : AudioManager::InstanceNumber();
}

void OwnedSound::Stop() {
  std::string key = std::move(key_);
  key_.clear();
  const uint64_t owner = std::exchange(manager_, 0);
  // Never makes an audio manager just to stop a sound, nor stops one of a newer manager.
  if (key.empty() || AudioManager::InstanceNumber() != owner) return;
  AudioManager::Instance().StopSound(key);
}

}  // namespace dispeller
