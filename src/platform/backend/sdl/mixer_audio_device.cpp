/*
 * Plays sound through SDL_mixer, with music on channel 0 and effects on the channels above it.
 * LoadClip stores each decoded chunk and gives the clip a handle, which the play methods turn back
 * into the chunk. A started effect is known to callers by a voice id; the per-channel table links
 * that id to its channel, so stopping, querying and volume changes go through the table. Create
 * must succeed before anything else here can run, as the constructor is private.
 */
#include "platform/backend/sdl/mixer_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

#include "platform/engine/log.h"

namespace engine {
namespace {

constexpr int kMusicChannel = 0;

// NaN and infinity become silence. With a maximum of 128, 0.5 gives 64.5, cut to 64.
int MixVolume(float v) {
  return static_cast<int>(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Create(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    // The error text is read before the shutdown calls, which could replace it.
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerAudioDevice> device(new MixerAudioDevice());
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  // Uses the format the device really opened with: 44100 Hz, 2 channels and 16 bits give 176400
  // bytes per second.
  device->bytesPerSecond_ = freq * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  int total = Mix_AllocateChannels(kEffectChannels + 1);
  Mix_ReserveChannels(1);  // channel 0: music, never picked for an effect
  device->channels_.resize(static_cast<size_t>(std::max(total, 1)));
  return device;
}

MixerAudioDevice::~MixerAudioDevice() {
  // Playback stops first because a playing channel still reads its chunk, and chunks are freed
  // while the mixer is still open.
  Mix_HaltChannel(-1);
  for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> MixerAudioDevice::LoadClip(const std::string& file) {
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    Log::Error("Cannot load sound \"" + file + "\": " + Mix_GetError());
    return nullptr;
  }
  chunks_.push_back(chunk);
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::filesystem::path(file).stem().string();
  clip->length = bytesPerSecond_ > 0 ? static_cast<float>(chunk->alen) / bytesPerSecond_ : 0.0f;
  // Taken after the push, so the first clip gets 1 and 0 stays invalid.
  clip->deviceHandle = static_cast<int>(chunks_.size());
  return clip;
}

Mix_Chunk* MixerAudioDevice::Chunk(const AudioClip& clip) const {
  if (clip.deviceHandle <= 0 || clip.deviceHandle > static_cast<int>(chunks_.size()))
    return nullptr;
  return chunks_[static_cast<size_t>(clip.deviceHandle - 1)];
}

void MixerAudioDevice::PlayMusic(const AudioClip& clip, bool loop) {
  Mix_Chunk* chunk = Chunk(clip);
  // An unknown clip returns before the halt, so the current music goes on.
  if (!chunk) return;
  Mix_HaltChannel(kMusicChannel);
  Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
  if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) < 0)
    Log::Error("Cannot play music \"" + clip.name + "\": " + Mix_GetError());
}

void MixerAudioDevice::StopMusic() { Mix_HaltChannel(kMusicChannel); }

int MixerAudioDevice::PlayEffect(const AudioClip& clip, bool loop, float volume) {
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return 0;
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return 0;  // all busy
  int voice = nextVoice_;
  nextVoice_ = nextVoice_ == INT_MAX ? 1 : nextVoice_ + 1;
  // Overwriting the entry makes the channel's previous voice id unknown to ChannelOf.
  channels_[static_cast<size_t>(channel)] = {voice, volume};
  ApplyVolume(channel);
  return voice;
}

int MixerAudioDevice::ChannelOf(int voice) const {
  // Idle channels hold voice 0, so 0 must not be searched for.
  if (voice <= 0) return -1;
  for (size_t c = 1; c < channels_.size(); ++c)
    if (channels_[c].voice == voice) return static_cast<int>(c);
  return -1;
}

void MixerAudioDevice::StopEffect(int voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channels_[static_cast<size_t>(channel)].voice = 0;
}

bool MixerAudioDevice::IsEffectPlaying(int voice) {
  int channel = ChannelOf(voice);
  // A finished effect keeps its table entry, so the mixer is asked as well.
  return channel >= 0 && Mix_Playing(channel);
}

void MixerAudioDevice::ApplyVolume(int channel) {
  Mix_Volume(channel, MixVolume(channels_[static_cast<size_t>(channel)].volume * effectsVolume_));
}

void MixerAudioDevice::SetVolumes(float music, float effects) {
  musicVolume_ = music;
  effectsVolume_ = effects;
  Mix_Volume(kMusicChannel, MixVolume(musicVolume_));
  for (size_t c = 1; c < channels_.size(); ++c) ApplyVolume(static_cast<int>(c));
}

}  // namespace engine
