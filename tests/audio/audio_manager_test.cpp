/*
 * Plays sounds through AudioManager on a fake device and steps frames to check when effects
 * complete, when their objects go and what stays registered. The fixture installs the device,
 * writes two dummy clip files and builds the UICamera object, whose AudioSource plays the music
 * and which becomes the parent of the effects' objects. The device never ends a voice by itself,
 * so timing rests on the clip lengths and the stepped frames. A playing effect is looked up in
 * Audios by the key PlaySound returned.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "frame/active_manager.h"
#include "frame/time_manager.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "ui/ui_test_world.h"

using namespace dispeller;
using engine::GameObject;

namespace {

// Clips with chosen lengths and a record of what was played and stopped.
class FakeAudioDevice : public engine::AudioDevice {
 public:
  std::map<std::string, float> lengths;  // by file stem
  std::vector<std::string> played;       // clip names, in order
  // Voices started and not yet stopped.
  std::set<int> playing;
  // Counts every StopEffect call, even for a voice that is not playing.
  int stops = 0;

  std::shared_ptr<engine::AudioClip> LoadClip(const std::string& file) override {
    auto clip = std::make_shared<engine::AudioClip>();
    std::string stem = std::filesystem::path(file).stem().string();
    // A clip with no chosen length lasts one second.
    clip->length = lengths.contains(stem) ? lengths[stem] : 1.0f;
    clip->deviceHandle = 1;
    return clip;
  }
  // Left empty because background music also reaches the device through PlayEffect, as the
  // ChangeBGM test shows.
  void PlayMusic(const engine::AudioClip&, bool) override {}
  void StopMusic() override {}
  int PlayEffect(const engine::AudioClip& clip, bool, float) override {
    played.push_back(clip.name);
    // Voice numbers start at 1 and are not reused, so overlapping plays of one clip stay apart in
    // `playing`.
    playing.insert(++lastVoice_);
    return lastVoice_;
  }
  void StopEffect(int voice) override {
    ++stops;
    playing.erase(voice);
  }
  // True until StopEffect is called, however long the clip is, so a completion cannot come from
  // the device reporting an end.
  bool IsEffectPlaying(int voice) override { return playing.contains(voice); }
  void SetVolumes(float, float) override {}

 private:
  int lastVoice_ = 0;
};

class AudioManagerTest : public UiTestWorld {
 protected:
  void SetUp() override {
    UiTestWorld::SetUp();
    engine::SetAudioDevice(&device_);
    device_.lengths = {{"Effect", 1.2f}, {"Music", 30.0f}};
    // The contents are dummies: LoadClip looks only at the file's name.
    Write("Audio/Effect.wav", "pcm");
    Write("Audio/Music.ogg", "vorbis");
    camera_ = GameObject::Create("UICamera");
    camera_->AddComponent<engine::Camera>();
    music_ = camera_->AddComponent<engine::AudioSource>();
  }
  AudioManager& audio() { return AudioManager::Instance(); }

  FakeAudioDevice device_;
  GameObject* camera_ = nullptr;
  engine::AudioSource* music_ = nullptr;
};

}  // namespace

TEST_F(AudioManagerTest, EffectCompletesAfterItsClipAndGoesHalfASecondLaterWhileTheGameIsPaused) {
  GameObject::Create("ActiveManager")->AddComponent<ActiveManager>();
  TimeManager::Instance().StartUpdate();
  TimeManager::Instance().Pause();
  Frames(10);
  const double start = engine::Time::time;
  int completions = 0;
  double completedAt = -1;
  std::string key = audio().PlaySound("Effect", [&] {
    ++completions;
    completedAt = engine::Time::time;
  });
  EXPECT_EQ(key, "1");  // the first key of the program
  engine::Ref<GameObject> sound = audio().Audios.at(key);
  ASSERT_TRUE(sound.IsValid());
  EXPECT_EQ(sound->name, "sound");
  EXPECT_EQ(sound->parent(), camera_);

  // The object outlives its clip by half a second, so this waits past the completion at 1.2 s to
  // about 1.7 s.
  double goneAt = StepUntil([&] { return !sound.IsValid(); }, 300);
  const double dt = engine::Time::deltaTime;
  EXPECT_EQ(completions, 1);
  // The first frame after the clip's end, and the first frame after half a second more.
  EXPECT_GT(completedAt, start + 1.2);
  // One frame earlier the clip had not yet ended, which pins the completion to the first possible
  // frame.
  EXPECT_LE(completedAt - dt, start + 1.2);
  EXPECT_GT(goneAt, start + 1.7);
  EXPECT_LE(goneAt - dt, start + 1.7);
  EXPECT_FLOAT_EQ(TimeManager::time, 0);  // the game clock never moved
  EXPECT_FALSE(audio().Audios.contains(key));  // its entry went with its object

  Frames(120);
  EXPECT_EQ(completions, 1);
}

TEST_F(AudioManagerTest, OverlappingPlaysOfOneClipHaveTheirOwnKeysAndObjects) {
  std::string first = audio().PlaySound("Effect");
  // The overload without a completion, which must still give the effect a key and an object of its
  // own.
  std::string second = audio().PlaySound("Effect", false);
  EXPECT_EQ(first, "1");
  EXPECT_EQ(second, "2");
  GameObject* a = audio().Audios.at(first).get();
  GameObject* b = audio().Audios.at(second).get();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(device_.played, (std::vector<std::string>{"Audio/Effect", "Audio/Effect"}));
  EXPECT_EQ(device_.playing.size(), 2u);
  EXPECT_EQ(camera_->childCount(), 2);
}

TEST_F(AudioManagerTest, ChangeBGMRestartsTheMusicEvenWhenItIsAlreadyPlaying) {
  audio().ChangeBGM("Music");
  ASSERT_TRUE(music_->clip);
  EXPECT_EQ(music_->clip->name, "Audio/Music");
  EXPECT_TRUE(music_->loop);
  EXPECT_TRUE(music_->isPlaying());
  audio().ChangeBGM("Music");
  // Two starts but one stop: the first call found nothing playing and stopped nothing.
  EXPECT_EQ(device_.stops, 1);  // the running voice was stopped and the clip started again
  EXPECT_EQ(device_.played, (std::vector<std::string>{"Audio/Music", "Audio/Music"}));
  EXPECT_TRUE(music_->isPlaying());
}

TEST_F(AudioManagerTest, LoopingEffectsPlayUntilStopped) {
  int completions = 0;
  std::string key = audio().PlaySound("Effect", [&] { ++completions; }, true);
  engine::Ref<GameObject> sound = audio().Audios.at(key);
  // Well past the 1.2 s clip, so an effect that ignored the loop flag would have completed and
  // gone.
  Frames(300);
  EXPECT_TRUE(sound.IsValid());
  EXPECT_EQ(completions, 0);

  engine::LogCapture capture;
  audio().StopSound("");  // ignored
  EXPECT_TRUE(capture.Errors().empty());
  audio().StopSound(key);
  // Checked with no frame in between: StopSound removes the object, the entry and the voice at
  // once.
  EXPECT_FALSE(sound.IsValid());
  EXPECT_FALSE(audio().Audios.contains(key));
  EXPECT_TRUE(device_.playing.empty());
  audio().StopSound(key);  // a caller error: logged, nothing else happens
  EXPECT_EQ(capture.Errors().size(), 1u);
}

TEST_F(AudioManagerTest, ACompletionThatPlaysAndStopsEffectsLeavesEveryEffectTimedAsItsOwn) {
  TimeManager::Instance().StartUpdate();
  std::vector<std::string> chained;
  int completions = 0;
  std::string stopped;
  // Plays enough effects from inside the completion for the running list to grow.
  audio().PlaySound("Effect", [&] {
    ++completions;
    for (int i = 0; i < 40; ++i)
      chained.push_back(audio().PlaySound("Effect", [&] { ++completions; }));
    // Stops an effect that was started in the same callback, so the running list both grows and
    // loses an entry while a completion is still being handled.
    audio().StopSound(chained.back());
  });
  StepUntil([&] { return !chained.empty(); }, 300);
  ASSERT_EQ(chained.size(), 40u);
  EXPECT_FALSE(audio().Audios.contains(chained.back()));
  Frames(150);
  // The outer effect, plus 40 chained ones less the one stopped.
  EXPECT_EQ(completions, 1 + 39);  // the stopped one never completes
  EXPECT_TRUE(audio().Audios.empty());
  EXPECT_EQ(camera_->childCount(), 0);
}

TEST_F(AudioManagerTest, StoppedEffectNeverCompletes) {
  int completions = 0;
  std::string key = audio().PlaySound("Effect", [&] { ++completions; });
  Frames(10);
  audio().StopSound(key);
  Frames(150);
  EXPECT_EQ(completions, 0);
}

TEST_F(AudioManagerTest, EffectsLeftBehindByTheEndOfARunAreSweptAtTheNextPlay) {
  UpdateManager* registry = UpdateManager::Instance();
  std::string key = audio().PlaySound("Effect");
  engine::Ref<GameObject> sound = audio().Audios.at(key);
  // The teardown drops every update function, the effect's clean-up among them.
  registry->OnGameEnd();
  // The next run's keys restart: this function gets the key the old clean-up had.
  int runs = 0;
  registry->AddUpdateFunc([&runs] { ++runs; });
  Frames(200);
  // Far beyond 1.7 s the object is still there, because the function that would have removed it
  // was dropped.
  ASSERT_TRUE(sound.IsValid());
  audio().PlaySound("Effect");
  EXPECT_FALSE(sound.IsValid());
  Frames(1);
  // 200 frames before the sweep and one after. Had the sweep unregistered by the old key, the
  // count would have stayed at 200.
  EXPECT_EQ(runs, 201) << "sweeping the old effect must not unregister the new run's function";
}

TEST_F(AudioManagerTest, EffectsStillPlayingWhenTheManagerGoesTakeTheirCleanUpsWithThem) {
  UpdateManager* registry = UpdateManager::Instance();
  const size_t before = registry->UpdateFuncCount();
  audio().PlaySound("Effect");
  // One effect without a completion and one with, so the clean-ups of both kinds are covered.
  audio().PlaySound("Effect", [] {});
  Frames(1);
  // Shows that the effects did register something; otherwise the equality below would prove
  // nothing.
  ASSERT_GT(registry->UpdateFuncCount(), before);
  AudioManager::DestroyNow();
  EXPECT_EQ(registry->UpdateFuncCount(), before);
  Frames(150);  // a clean-up left behind would reach the destroyed manager
}

TEST_F(AudioManagerTest, ThousandsOfEffectsLeaveNothingBehindOnceTheyEnd) {
  // Five 1.2 s effects a frame for 1,000 frames: at most about 1.7 s of them are alive at once.
  constexpr int kFrames = 1000;
  constexpr int kPerFrame = 5;
  // 5 effects a frame at 60 frames a second for 1.8 s is 540, a little above the 510 that 1.7 s
  // gives.
  const size_t liveBound = static_cast<size_t>(kPerFrame * 60 * 1.8);
  size_t largestTable = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int i = 0; i < kPerFrame; ++i) audio().PlaySound("Effect");
    Frames(1);
    largestTable = std::max(largestTable, audio().Audios.size());
  }
  // KeyCount counts every play, 5000 here, and does not fall when effects end; only the table has
  // to stay small.
  EXPECT_EQ(audio().KeyCount, kFrames * kPerFrame);
  EXPECT_LE(largestTable, liveBound);
  // Two seconds, enough for the effects of the last frame to play out their 1.7 s.
  Frames(120);
  EXPECT_TRUE(audio().Audios.empty());
  EXPECT_EQ(camera_->childCount(), 0);
}
