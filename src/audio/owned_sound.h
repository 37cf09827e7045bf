#pragma once
#include <cstdint>
#include <string>

namespace dispeller {

/// Owns one playing effect of the audio manager (a looping one, typically): `Play` starts it,
/// `Stop` or the handle's end stops it. A handle whose audio manager has been replaced since
/// does nothing, so it never stops someone else's sound. Move-only.
class OwnedSound {
 public:
  OwnedSound() = default;
  OwnedSound(OwnedSound&& other) noexcept;
  OwnedSound& operator=(OwnedSound&& other) noexcept;
  OwnedSound(const OwnedSound&) = delete;
  OwnedSound& operator=(const OwnedSound&) = delete;
  ~OwnedSound() { Stop(); }

  /// Stops what this handle plays, then plays "Audio/" + `soundName`.
  void Play(const std::string& soundName, bool isLoop);
  void Stop();
  /// A sound was started and not stopped through this handle.
  bool IsPlaying() const { return !key_.empty(); }
  const std::string& key() const { return key_; }

 private:
  uint64_t manager_ = 0;  // AudioManager::InstanceNumber() of the manager that plays it
  std::string key_;
};

}  // namespace dispeller
