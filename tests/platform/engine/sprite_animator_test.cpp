#include "platform/engine/sprite_animator.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "support/test_world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

SpriteAnimationState MakeState(const std::string& name, int frames, float fps, bool loop) {
  SpriteAnimationState state{name, {}, fps, loop};
  for (int i = 0; i < frames; ++i) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name + "_" + std::to_string(i);
    state.frames.push_back(sprite);
  }
  return state;
}

class SpriteAnimatorTest : public TestWorld {
 protected:
  SpriteAnimator* MakeAnimator() {
    GameObject* object = GameObject::Create("monster");
    image = object->AddComponent<Image>();
    auto* animator = object->AddComponent<SpriteAnimator>();
    animator->AddState(MakeState("walk", 4, 10, true));
    animator->AddState(MakeState("die", 3, 10, false));
    return animator;
  }
  std::string Shown() const { return image->sprite ? image->sprite->name : ""; }
  Image* image = nullptr;
};

}  // namespace

TEST_F(SpriteAnimatorTest, FramesAdvanceAtFpsTimesSpeed) {
  struct Case {
    const char* state;
    float speed;
    int frames;  // at 60 fps; the states run at 10 frames per second
    int expectedFrame;
  };
  const Case cases[] = {
      {"walk", 1, 5, 0},   {"walk", 1, 6, 1},     {"walk", 1, 23, 3}, {"walk", 1, 24, 0},
      {"walk", 1, 150, 1}, {"walk", 0.5f, 12, 1}, {"walk", 2, 6, 2},  {"walk", 0, 100, 0},
      {"die", 1, 12, 2},   {"die", 1, 600, 2},
  };
  for (const Case& c : cases) {
    Reset();
    SpriteAnimator* animator = MakeAnimator();
    animator->speed = c.speed;
    animator->Play(c.state);
    Frames(c.frames);
    EXPECT_EQ(animator->currentFrame(), c.expectedFrame)
        << c.state << " x" << c.speed << " after " << c.frames;
    EXPECT_EQ(Shown(), std::string(c.state) + "_" + std::to_string(c.expectedFrame));
  }
}

TEST_F(SpriteAnimatorTest, EveryStepShowsTheFrameOfTheSummedTime) {
  // Long runs with changing speeds: after every step the frame shown is the one of the summed
  // play time, wrapped into the pass (looping) or clamped to it, with the slack that lets a
  // boundary landing on a step (8 fps at 60 fps) show on time.
  struct Case {
    int frames;
    float fps;
    bool loop;
    float offset;
    std::vector<float> speeds;  // each held for 97 steps, in turn
  };
  const Case cases[] = {
      {2, 6, true, 0, {1}},
      {2, 9, true, 0.37f, {1, 0.5f, 0, 1}},
      {4, 8, true, 0, {1, 2, 1}},
      {5, 7.3f, true, 0.9f, {-1, 1.7f, 0.25f}},
      {3, 8, false, 0, {0.3f, -2, 1}},
  };
  constexpr double kSlack = 1e-6;
  for (const Case& c : cases) {
    Reset();
    GameObject* object = GameObject::Create("monster");
    image = object->AddComponent<Image>();
    auto* animator = object->AddComponent<SpriteAnimator>();
    animator->AddState(MakeState("s", c.frames, c.fps, c.loop));
    animator->Play("s", c.offset);
    const double length = c.frames / static_cast<double>(c.fps);
    double t = c.offset * length;
    for (int step = 0; step < 3000; ++step) {
      const float speed = c.speeds[(step / 97) % c.speeds.size()];
      animator->speed = speed;
      Frames(1);
      t += static_cast<double>(1.0f / 60.0f) * speed;
      if (c.loop) {
        if (t + kSlack >= length || t < 0) t -= std::floor((t + kSlack) / length) * length;
        t = std::max(t, 0.0);
      } else {
        t = std::clamp(t, 0.0, length);
      }
      int frame = static_cast<int>(std::floor((t + kSlack) * c.fps));
      frame = c.loop ? frame % c.frames : std::min(frame, c.frames - 1);
      ASSERT_EQ(animator->currentFrame(), frame) << c.fps << " fps, step " << step;
      ASSERT_EQ(animator->normalizedTime(), static_cast<float>(std::clamp(t / length, 0.0, 1.0)))
          << c.fps << " fps, step " << step;
    }
  }
}

TEST_F(SpriteAnimatorTest, StartOffsetAndStateSwitches) {
  SpriteAnimator* animator = MakeAnimator();
  EXPECT_EQ(animator->currentFrame(), -1);
  EXPECT_EQ(animator->currentState(), "");

  struct Case {
    const char* state;
    float offset;
    int expectedFrame;
  };
  // walk: 4 frames over 0.4 s; die: 3 frames, not looping.
  const Case cases[] = {{"walk", 0, 0},     {"walk", 0.5f, 2}, {"walk", 0.99f, 3},
                        {"walk", 1.25f, 1}, {"die", 0.5f, 1},  {"die", 2, 2}};
  for (const Case& c : cases) {
    animator->Play(c.state, c.offset);
    EXPECT_EQ(animator->currentFrame(), c.expectedFrame) << c.state << " at " << c.offset;
    EXPECT_EQ(Shown(), std::string(c.state) + "_" + std::to_string(c.expectedFrame));
  }
  EXPECT_TRUE(animator->isFinished());

  animator->Play("walk", 0.5f);
  Frames(6);
  EXPECT_EQ(animator->currentFrame(), 3);
  animator->Play("walk");  // already playing: goes on without restarting
  EXPECT_EQ(animator->currentFrame(), 3);
  animator->Play("die");  // another state starts from its first frame
  EXPECT_EQ(animator->currentState(), "die");
  EXPECT_EQ(Shown(), "die_0");

  LogCapture capture;
  animator->Play("fly");
  EXPECT_EQ(animator->currentState(), "die");
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("\"fly\""), std::string::npos);
}

// A pause holds the frame whatever the speed, and goes on holding through a switch of state
// (which shows the new state's first frame) until it is lifted.
TEST_F(SpriteAnimatorTest, APauseHoldsThroughStateSwitchesUntilLifted) {
  SpriteAnimator* animator = MakeAnimator();
  animator->Play("walk");
  Frames(6);
  ASSERT_EQ(animator->currentFrame(), 1);
  animator->SetPaused(true);
  Frames(30);
  EXPECT_EQ(animator->currentFrame(), 1);
  animator->Play("die");
  Frames(30);
  EXPECT_EQ(Shown(), "die_0");
  EXPECT_TRUE(animator->paused());
  animator->SetPaused(false);
  Frames(6);
  EXPECT_EQ(Shown(), "die_1");
}

// A chosen target gets the frames while it lives; once it is destroyed the frames go to the
// animator's own Image and the target reads as empty.
TEST_F(SpriteAnimatorTest, FramesGoToTheTargetThenToTheOwnImage) {
  SpriteAnimator* animator = MakeAnimator();
  GameObject* other = GameObject::Create("icon");
  Image* icon = other->AddComponent<Image>();
  animator->SetTarget(icon->RefAs<Image>());
  animator->Play("walk");
  ASSERT_NE(icon->sprite, nullptr);
  EXPECT_EQ(icon->sprite->name, "walk_0");
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(animator->target().get(), icon);

  GameObject::Destroy(other);
  animator->Play("die");
  EXPECT_EQ(Shown(), "die_0");
  EXPECT_EQ(animator->target().get(), nullptr);
  animator->SetTarget(nullptr);
  Frames(12);
  EXPECT_EQ(Shown(), "die_2");
}

TEST_F(SpriteAnimatorTest, TemplateStatesLoadSpritesAndPlayTheDefault) {
  fs::path dir = fs::temp_directory_path() / ("dispeller-animator-" + std::to_string(::getpid()));
  for (const char* name : {"walk_1", "walk_2", "fly_1"}) {
    fs::create_directories(dir / "monster");
    std::ofstream(dir / "monster" / (std::string(name) + ".png")) << "x";
  }
  Resources::SetRoot(dir);
  RegisterEngineComponents();
  LogCapture capture;
  // The animator sits on the monster and drives the picture of its child "icon".
  GameObject* root = InstantiateTree(nlohmann::json::parse(R"({"name":"monster","components":[
      {"type":"SpriteAnimator","defaultState":"monster_1","speed":0.5,"target":"icon","states":[
        {"name":"monster_1","frames":["monster/walk_1","monster/walk_2"],"fps":4},
        {"name":"monster_move","frames":["monster/fly_1"],"fps":8,"loop":false}]}],
      "children":[{"name":"icon","components":[{"type":"Image"}]}]})"),
                                     "test");
  ASSERT_NE(root, nullptr);
  auto* animator = root->GetComponent<SpriteAnimator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(capture.Errors().empty());
  EXPECT_EQ(animator->states().size(), 2u);
  EXPECT_EQ(animator->currentState(), "monster_1");
  EXPECT_FLOAT_EQ(animator->speed, 0.5f);
  Image* icon = root->FindChild("icon")->GetComponent<Image>();
  ASSERT_NE(icon->sprite, nullptr);
  EXPECT_EQ(icon->sprite->name, "monster/walk_1");
  Frames(30);  // 0.5 s at half speed of 4 fps: the second frame
  EXPECT_EQ(icon->sprite->name, "monster/walk_2");

  // Malformed lists (missing name, frames not a list, unknown key) add no state.
  for (const char* states : {R"([{"frames":["monster/walk_1"]}])", R"([{"name":"a","frames":"x"}])",
                             R"([{"name":"a","frame":["monster/walk_1"]}])"}) {
    capture.Clear();
    GameObject* bad = InstantiateTree(
        nlohmann::json::parse(
            std::string(R"({"name":"bad","components":[{"type":"SpriteAnimator","states":)") +
            states + "}]}"),
        "test");
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->GetComponent<SpriteAnimator>()->states().empty()) << states;
    EXPECT_EQ(capture.Errors().size(), 1u) << states;
  }
  Resources::SetRoot("assets");
  fs::remove_all(dir);
}
