/*
 * Measures sound files and tracks effect voices without playing anything. LoadClip gets a file's
 * length from ClipLength, PlayEffect records the start time with that length, and a voice counts
 * as playing until engine time passes their sum. Finished voices are swept out only when another
 * effect starts, so queries test the time as well.
 */
#include "platform/backend/headless/silent_audio_device.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

double WavLength(const std::string& file, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buffer, &length)) {
    error = SDL_GetError();
    return -1;
  }
  // Only the byte count and the format are needed, so the samples are freed at once.
  SDL_FreeWAV(buffer);
  // 44100 Hz, 2 channels and 16 bits make 176400 bytes per second, so 352800 bytes last 2 s.
  double bytesPerSecond = static_cast<double>(spec.freq) * spec.channels *
                          (SDL_AUDIO_BITSIZE(spec.format) / 8);
  if (bytesPerSecond <= 0) {
    error = "no samples per second";
    return -1;
  }
  return length / bytesPerSecond;
}

double OggLength(const std::string& file, std::string& error) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) {
    error = "not a readable Ogg Vorbis stream";
    return -1;
  }
  // The argument -1 asks for the whole stream, over all its logical bitstreams; a failure comes
  // back as a negative number.
  double seconds = ov_time_total(&vf, -1);
  ov_clear(&vf);
  if (seconds < 0) {
    error = "the stream has no length";
    return -1;
  }
  return seconds;
}

}  // namespace

double SilentAudioDevice::ClipLength(const std::string& file, std::string& error) {
  // The content decides, not the name: generated files may carry either extension.
  char magic[4] = {};
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    size_t got = std::fread(magic, 1, sizeof magic, f);
    std::fclose(f);
    if (got != sizeof magic) {
      error = "file too short";
      return -1;
    }
  } else {
    error = "cannot open the file";
    return -1;
  }
  if (std::memcmp(magic, "RIFF", 4) == 0) return WavLength(file, error);
  if (std::memcmp(magic, "OggS", 4) == 0) return OggLength(file, error);
  error = "neither WAV nor Ogg";
  return -1;
}

std::shared_ptr<AudioClip> SilentAudioDevice::LoadClip(const std::string& file) {
  std::string error;
  double length = ClipLength(file, error);
  if (length < 0) {
    Log::Error("Cannot load sound \"" + file + "\": " + error);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::filesystem::path(file).stem().string();
  clip->length = static_cast<float>(length);
  // Handles start at 1, which lets PlayEffect treat 0 as a clip without a device handle.
  clip->deviceHandle = nextHandle_++;
  return clip;
}

void SilentAudioDevice::PlayMusic(const AudioClip&, bool) {}
void SilentAudioDevice::StopMusic() {}
void SilentAudioDevice::SetVolumes(float, float) {}

// A looping voice ends only through StopEffect. One started at 10 with length 1.5 still plays at
// 11.5.
bool SilentAudioDevice::Playing(const Voice& voice) const {
  return voice.loop || Time::time <= voice.start + voice.length;
}

void SilentAudioDevice::ForgetFinished() {
  // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
  for (auto it = voices_.begin(); it != voices_.end();)
    it = Playing(it->second) ? std::next(it) : voices_.erase(it);
}

int SilentAudioDevice::PlayEffect(const AudioClip& clip, bool loop, float) {
  if (clip.deviceHandle == 0) return 0;
  // Swept before the limit is tested, so finished voices take up none of the kMaxVoices places. A
  // result of 0 means no voice was started.
  ForgetFinished();
  if (static_cast<int>(voices_.size()) >= kMaxVoices) return 0;
  int voice = nextVoice_;
  // Wraps to 1 before the int can overflow, which also keeps 0 free as the failure result.
  nextVoice_ = nextVoice_ == INT_MAX ? 1 : nextVoice_ + 1;
  voices_[voice] = Voice{Time::time, clip.length, loop};
  return voice;
}

void SilentAudioDevice::StopEffect(int voice) { voices_.erase(voice); }

// False for a voice that was stopped, swept out or never started, 0 included.
bool SilentAudioDevice::IsEffectPlaying(int voice) {
  auto it = voices_.find(voice);
  return it != voices_.end() && Playing(it->second);
}

}  // namespace engine
