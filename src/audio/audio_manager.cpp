#include "audio/audio_manager.h"

#include <memory>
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
constexpr double kSweepMargin = 1.0;  // its own clean-up had this long to run before a sweep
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
  SweepExpired();
  engine::GameObject* object = engine::GameObject::Create("sound", CameraObject());
  auto* source = object->AddComponent<engine::AudioSource>();
  source->clip = engine::Resources::LoadAudio("Audio/" + soundName);
  const double length = source->clip ? source->clip->length : 0.0;
  source->loop = isLoop;
  source->Play();

  std::string key = std::to_string(++KeyCount);
  Audios[key] = object->ref();
  if (isLoop) return key;

  const double start = engine::Time::time;
  auto ended = std::make_shared<bool>(false);
  removalTimes_[key] = {start + length + kLinger, ended};
  UpdateManager* registry = UpdateManager::Instance();
  if (!registry) {
    // No frame-loop registry (tool runs): the engine's delayed calls time the effect instead.
    if (onPlayComplete) engine::Tweens::DelayedCall(static_cast<float>(length), onPlayComplete).SetTarget(object);
    engine::Tweens::DelayedCall(static_cast<float>(length + kLinger),
                                [this, key] { Forget(key); })
        .SetTarget(object);
    return key;
  }
  // The clean-up is owned here: it goes with its effect, and with this manager.
  auto completed = std::make_shared<bool>(false);
  cleanups_[key] = UpdateFuncHandle::Add(registry, [this, key, start, length, completed, ended,
                                                    onPlayComplete = std::move(onPlayComplete)] {
    if (*ended) {  // stopped: it did not play to its end
      cleanups_.erase(key);
      return;
    }
    const double now = engine::Time::time;
    if (!*completed && now > start + length) {
      *completed = true;
      if (onPlayComplete) onPlayComplete();
    }
    if (now > start + length + kLinger) Forget(key);
  });
  return key;
}

void AudioManager::Forget(const std::string& key) {
  if (auto found = Audios.find(key); found != Audios.end()) {
    engine::GameObject::Destroy(found->second.get());
    Audios.erase(found);
  }
  EndRemoval(key);
  cleanups_.erase(key);
}

void AudioManager::EndRemoval(const std::string& key) {
  if (auto found = removalTimes_.find(key); found != removalTimes_.end()) {
    *found->second.ended = true;
    removalTimes_.erase(found);
  }
}

void AudioManager::SweepExpired() {
  const double now = engine::Time::time;
  if (now == lastSweep_) return;
  lastSweep_ = now;
  std::vector<std::string> expired;
  for (const auto& [key, removal] : removalTimes_)
    if (now > removal.time + kSweepMargin) expired.push_back(key);
  for (const std::string& key : expired) Forget(key);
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
  EndRemoval(AudioKey);
}

}  // namespace dispeller
