/*
 * Gives effects short-lived objects with an audio source and ends them on engine time. Play enters
 * an effect in Audios by key and, unless it loops, in timed_; one shared update function, Tick,
 * then runs completions and removes effects whose linger has passed, while nextDue_ lets it return
 * early in between. StopSound drops the Audios entry at once but leaves the timed_ entry flagged
 * for a later tick. Without an UpdateManager, delayed calls on the effect's object do the timing
 * instead.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "frame/easy_logger.h"
#include "frame/update_func_handle.h"
#include "frame/update_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace dispeller {
namespace {
constexpr double kLinger = 0.5;       // an effect's object stays this long after its clip ended
constexpr double kSweepMargin = 1.0;  // the ticker had this long to run before a sweep
}  // namespace

void AudioManager::Init() {
  KeyCount = 0;
  if (engine::GameObject* camera = engine::World::Get().Find("UICamera"))
    uiCameraTransform = camera->ref();
}

engine::GameObject* AudioManager::CameraObject() {
  if (!uiCameraTransform.IsValid())
    if (engine::GameObject* camera = engine::World::Get().Find("UICamera"))
      uiCameraTransform = camera->ref();
  return uiCameraTransform.get();
}

void AudioManager::ChangeBGM(const std::string& soundName) {
  engine::GameObject* camera = CameraObject();
  auto* source = camera ? camera->GetComponent<engine::AudioSource>() : nullptr;
  if (!source) {
    EasyLogger::LogError("切换音乐失败：UICamera 没有音源，音乐：" + soundName);
    return;
  }
  source->clip = engine::Resources::LoadAudio("Audio/" + soundName);
  source->loop = true;
  source->Play();  // from the beginning, also when it is the clip already playing
}

std::string AudioManager::Play(const std::string& soundName, std::function<void()> onPlayComplete,
                               bool isLoop) {
  UpdateManager* registry = UpdateManager::Instance();
  if (registry && !ticker_.IsValid()) {
    SweepExpired();
    ticker_ = UpdateFuncHandle::Add(registry, [this] { Tick(); });
  }
  engine::GameObject* object = engine::GameObject::Create("sound", CameraObject());
  auto* source = object->AddComponent<engine::AudioSource>();
  clipPath_.assign("Audio/").append(soundName);
  source->clip = engine::Resources::LoadAudio(clipPath_);
  // A missing clip counts as 0 s long, so a non-looping effect still completes and is removed 0.5
  // s later.
  const double length = source->clip ? source->clip->length : 0.0;
  source->loop = isLoop;
  source->Play();

  const int64_t number = ++KeyCount;
  std::string key = std::to_string(number);
  Audios[key] = object->ref();
  if (isLoop) return key;

  if (!registry) {
    // No frame-loop registry (tool runs): the engine's delayed calls time the effect instead.
    if (onPlayComplete) engine::Tweens::DelayedCall(static_cast<float>(length), onPlayComplete).SetTarget(object);
    engine::Tweens::DelayedCall(static_cast<float>(length + kLinger),
                                [this, key] { Forget(key); })
        .SetTarget(object);
    return key;
  }
  timed_.push_back({number, engine::Time::time, length, std::move(onPlayComplete)});
  nextDue_ = std::min(nextDue_, timed_.back().NextDue());
  return key;
}

double AudioManager::TimedEffect::GoneAt() const { return start + length + kLinger; }

double AudioManager::TimedEffect::NextDue() const { return completed ? GoneAt() : start + length; }

void AudioManager::Tick() {
  const double now = engine::Time::time;
  // The test is strict, so an effect due exactly now waits for a later time. With start 10 and
  // length 2, it completes after 12 and is removed after 12.5.
  if (!(now > nextDue_)) return;
  // By index and size at the start: a completion may play or stop effects.
  for (size_t i = 0, count = timed_.size(); i < count; ++i) {
    TimedEffect& effect = timed_[i];
    if (effect.completed || effect.stopped || !(now > effect.start + effect.length)) continue;
    // The effect is marked and its callback moved out before the call, because the callback may
    // play a sound, and growing timed_ would leave this reference dangling.
    effect.completed = true;
    if (std::function<void()> done = std::move(effect.onPlayComplete)) done();
  }
  ForgetTimed([now](const TimedEffect& effect) { return effect.stopped || now > effect.GoneAt(); });
  // Worked out afresh after the callbacks, which may have added effects; infinity remains when
  // none are left, and Play lowers it again.
  nextDue_ = std::numeric_limits<double>::infinity();
  for (const TimedEffect& effect : timed_) nextDue_ = std::min(nextDue_, effect.NextDue());
}

template <class Expired>
void AudioManager::ForgetTimed(Expired expired) {
  std::vector<int64_t> gone;
  std::erase_if(timed_, [&](const TimedEffect& effect) {
    if (!expired(effect)) return false;
    // A stopped effect has already lost its Audios entry in StopSound, so just the others need
    // Forget.
    if (!effect.stopped) gone.push_back(effect.key);
    return true;
  });
  for (int64_t key : gone) Forget(std::to_string(key));
}

void AudioManager::Forget(const std::string& key) {
  if (auto found = Audios.find(key); found != Audios.end()) {
    engine::GameObject::Destroy(found->second.get());
    Audios.erase(found);
  }
}

void AudioManager::SweepExpired() {
  const double now = engine::Time::time;
  // A 2 s effect started at 10 is gone at 12.5 and swept here after 13.5.
  ForgetTimed([now](const TimedEffect& effect) { return now > effect.GoneAt() + kSweepMargin; });
}

void AudioManager::StopSound(const std::string& AudioKey, bool isDestroy) {
  if (AudioKey.empty()) return;
  auto it = Audios.find(AudioKey);
  if (it == Audios.end()) {
    EasyLogger::LogError("停止声音失败，没有这个声音：" + AudioKey);
    return;
  }
  if (engine::GameObject* object = it->second.get()) {
    if (auto* source = object->GetComponent<engine::AudioSource>()) source->Stop();
    if (isDestroy) engine::GameObject::Destroy(object);
  }
  Audios.erase(it);
  // Flagged, not erased: a completion may call StopSound while Tick walks timed_ by index, and
  // erasing would shift the entries under it. Looping effects have no entry here, so nothing
  // matches.
  for (TimedEffect& effect : timed_)
    if (std::to_string(effect.key) == AudioKey) effect.stopped = true;
}

}  // namespace dispeller
