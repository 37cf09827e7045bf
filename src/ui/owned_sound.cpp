/*
 * Keeps the key of one playing sound together with the manager that issued it, so the sound can be
 * stopped later. Play ends the previous sound first, and a move hands both values over, leaving
 * the source with nothing to stop.
 */
#include "ui/owned_sound.h"

#include <utility>

#include "ui/audio_manager.h"

namespace dispeller {

OwnedSound::OwnedSound(OwnedSound&& other) noexcept
    : manager_(other.manager_), key_(std::move(other.key_)) {
  other.manager_ = nullptr;
  other.key_.clear();
}

OwnedSound& OwnedSound::operator=(OwnedSound&& other) noexcept {
  if (this != &other) {
    Stop();
    manager_ = other.manager_;
    key_ = std::move(other.key_);
    other.manager_ = nullptr;
    other.key_.clear();
  }
  return *this;
}

void OwnedSound::Play(const std::string& soundName, bool isLoop) {
  Stop();
  AudioManager& audio = AudioManager::Instance();
  key_ = audio.PlaySound(soundName, isLoop);
  manager_ = key_.empty() ? nullptr : &audio;
}

void OwnedSound::Stop() {
  // Both members are emptied before the early return, so a second Stop finds no key and does
  // nothing.
  std::string key = std::move(key_);
  key_.clear();
  const AudioManager* owner = manager_;
  manager_ = nullptr;
  // Never makes an audio manager just to stop a sound, nor stops one of a newer manager.
  if (key.empty() || !AudioManager::HasInstance() || &AudioManager::Instance() != owner) return;
  AudioManager::Instance().StopSound(key);
}

}  // namespace dispeller
