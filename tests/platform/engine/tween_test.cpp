#include "platform/engine/tween.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/canvas_group.h"
#include "platform/engine/ease.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/tween_manager.h"
#include "support/test_world.h"

using namespace engine;

// ---- Easing curves ------------------------------------------------------------------------

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1.0f, 1.0f},
      // Progress outside [0, 1] is clamped.
      {Ease::OutBack, -0.5f, 0.0f},
      {Ease::InQuad, 2.0f, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << "(" << c.t << ")";
}

TEST(EaseTest, EveryCurveRunsFromZeroToOneAndInOutMirror) {
  ASSERT_EQ(EaseNames().size(), 31u);
  for (const auto& [name, ease] : EaseNames()) {
    // Just inside the ends, so the formulas themselves are checked rather than the clamp.
    EXPECT_NEAR(Evaluate(ease, 1e-5f), 0.0f, 0.01f) << name;
    EXPECT_NEAR(Evaluate(ease, 1 - 1e-5f), 1.0f, 0.01f) << name;
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(ParseEase(name, parsed)) << name;
    EXPECT_EQ(parsed, ease);
    EXPECT_EQ(EaseName(ease), name);
    if (name.rfind("InOut", 0) == 0) {
      EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-5f) << name;
    }
    // Every ease-out is its ease-in turned around: Out(t) = 1 - In(1 - t).
    if (name.rfind("Out", 0) == 0) {
      Ease in = Ease::Linear;
      ASSERT_TRUE(ParseEase("In" + name.substr(3), in)) << name;
      for (float t : {0.1f, 0.37f, 0.5f, 0.8f})
        EXPECT_NEAR(Evaluate(ease, t), 1 - Evaluate(in, 1 - t), 1e-5f) << name << " at " << t;
    }
  }
}

TEST(EaseTest, BackAndElasticOvershootAndUnknownNamesAreRejected) {
  float maxOutBack = 0, minInBack = 0, maxOutElastic = 0;
  for (int i = 1; i < 100; ++i) {
    float t = i / 100.0f;
    maxOutBack = std::max(maxOutBack, Evaluate(Ease::OutBack, t));
    minInBack = std::min(minInBack, Evaluate(Ease::InBack, t));
    maxOutElastic = std::max(maxOutElastic, Evaluate(Ease::OutElastic, t));
  }
  EXPECT_GT(maxOutBack, 1.05f);
  EXPECT_LT(minInBack, -0.05f);
  EXPECT_GT(maxOutElastic, 1.1f);

  Ease e = Ease::InBounce;
  EXPECT_FALSE(ParseEase("outquad", e));
  EXPECT_FALSE(ParseEase("", e));
  EXPECT_EQ(e, Ease::InBounce);
}

// ---- Tweens --------------------------------------------------------------------------------

namespace {

class TweenTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    TweenManager::KillAll();
  }
};

struct Probe {
  int frame;
  float value;
};

}  // namespace

// A tween of 0 -> 10 over `duration` s started before frame 1, stepped at 60 fps.
TEST_F(TweenTest, TimingEaseDelayAndLoops) {
  struct Case {
    const char* name;
    std::optional<Ease> ease;
    float duration, delay;
    int loops;
    LoopType type;
    std::vector<Probe> probes;
    long long completeFrame;  // -1: never
    float finalValue;
  };
  const Case cases[] = {
      {"linear", Ease::Linear, 1, 0, 1, LoopType::Restart, {{30, 5}, {59, 9.8333f}}, 60, 10},
      {"default ease is OutQuad", std::nullopt, 1, 0, 1, LoopType::Restart, {{30, 7.5f}}, 60, 10},
      {"delay leaves the value alone",
       Ease::Linear,
       1,
       0.5f,
       1,
       LoopType::Restart,
       {{29, 0}, {60, 5}},
       90,
       10},
      {"restart", Ease::Linear, 1, 0, 2, LoopType::Restart, {{30, 5}, {75, 2.5f}}, 120, 10},
      {"yoyo even ends at start",
       Ease::Linear,
       1,
       0,
       2,
       LoopType::Yoyo,
       {{30, 5}, {75, 7.5f}},
       120,
       0},
      {"yoyo odd ends at end", Ease::Linear, 1, 0, 3, LoopType::Yoyo, {{135, 2.5f}}, 180, 10},
      {"forever", Ease::Linear, 1, 0, -1, LoopType::Restart, {{150, 5}, {270, 5}}, -1, 0},
      {"zero duration", Ease::Linear, 0, 0, 1, LoopType::Restart, {}, 1, 10},
      {"zero duration after delay",
       Ease::Linear,
       0,
       0.25f,
       1,
       LoopType::Restart,
       {{14, 0}},
       15,
       10},
  };
  for (const Case& c : cases) {
    Reset();
    TweenManager::KillAll();
    float value = 0;
    std::vector<long long> completions;
    Tween t = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, c.duration)
                  .SetDelay(c.delay)
                  .SetLoops(c.loops, c.type)
                  .OnComplete([&] { completions.push_back(Time::frameCount); });
    if (c.ease) t.SetEase(*c.ease);
    for (const Probe& p : c.probes) {
      Frames(p.frame - static_cast<int>(Time::frameCount));
      EXPECT_NEAR(value, p.value, 1e-3f) << c.name << " at frame " << p.frame;
    }
    Frames(300 - static_cast<int>(Time::frameCount));
    if (c.completeFrame < 0) {
      EXPECT_TRUE(completions.empty()) << c.name;
      EXPECT_TRUE(t.IsActive()) << c.name;
      t.Kill(true);  // completes a looping tween at its end
      EXPECT_FLOAT_EQ(value, 10) << c.name;
      EXPECT_EQ(completions.size(), 1u) << c.name;
    } else {
      EXPECT_EQ(completions, std::vector<long long>{c.completeFrame}) << c.name;
      EXPECT_FLOAT_EQ(value, c.finalValue) << c.name;
      EXPECT_FALSE(t.IsActive()) << c.name;
      t.Kill(true);  // a finished tween's handle is inert: no second completion
      EXPECT_EQ(completions.size(), 1u) << c.name;
    }
    EXPECT_EQ(TweenManager::ActiveCount(), 0u) << c.name;
  }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  // A floating number: up 40 in 0.3 s, then up 20 more in 0.3 s while fading out over 0.35 s,
  // destroyed when the fade completes.
  GameObject* number = GameObject::Create("number");
  auto* text = number->AddComponent<Text>();
  number->rect.anchoredPosition = {5, 100};
  Tweens::MoveAnchoredY(number, 140, 0.3f).SetEase(Ease::Linear);
  Tweens::MoveAnchoredY(number, 160, 0.3f).SetEase(Ease::Linear).SetDelay(0.3f);
  bool destroyed = false;
  Tweens::Fade(text, 0, 0.35f).SetEase(Ease::Linear).SetDelay(0.3f).OnComplete([&] {
    destroyed = true;
    GameObject::Destroy(number);
  });
  Ref<GameObject> ref = number->ref();

  Frames(9);
  EXPECT_NEAR(number->rect.anchoredPosition.y, 120, 1e-3f);
  EXPECT_FLOAT_EQ(text->color.a, 1);
  Frames(9);  // 0.3 s: the first move ends and the second starts from where it left off
  EXPECT_NEAR(number->rect.anchoredPosition.y, 140, 1e-3f);
  Frames(9);
  EXPECT_NEAR(number->rect.anchoredPosition.y, 150, 1e-3f);
  EXPECT_NEAR(text->color.a, 1 - 0.15f / 0.35f, 1e-3f);
  EXPECT_EQ(number->rect.anchoredPosition.x, 5);
  Frames(9);  // 0.6 s: the move is done, the fade still runs
  EXPECT_NEAR(number->rect.anchoredPosition.y, 160, 1e-3f);
  EXPECT_FALSE(destroyed);
  Frames(3);  // 0.65 s
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(ref.IsValid());
  Frames(5);
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetAndProperty) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  auto* image = a->AddComponent<Image>();
  int completions = 0;
  Tween move =
      Tweens::MoveAnchored(a, {100, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Tweens::Fade(image, 0, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Tweens::Scale(b, 2, 1).SetEase(Ease::Linear);
  Frames(30);

  // Only the position tween of a: the fade and b's scale go on.
  EXPECT_EQ(Tweens::Kill(a, TweenProperty::AnchoredPosition), 1);
  EXPECT_FALSE(move.IsActive());
  Frames(15);
  EXPECT_NEAR(a->rect.anchoredPosition.x, 50, 1e-3f);
  EXPECT_NEAR(image->color.a, 0.25f, 1e-3f);
  EXPECT_NEAR(b->rect.localScale.x, 1.75f, 1e-3f);
  EXPECT_FLOAT_EQ(b->rect.localScale.z, 1);

  // Completing jumps to the end and calls OnComplete once; killing plainly calls nothing.
  EXPECT_EQ(Tweens::Kill(a, true), 1);
  EXPECT_FLOAT_EQ(image->color.a, 0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Tweens::Kill(b), 1);
  EXPECT_EQ(Tweens::Kill(a), 0);
  Frames(60);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(b->rect.localScale.y, 1.75f, 1e-3f);
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

// Many objects with tweens that end at different frames: every object's own tweens stay
// reachable by Kill, in the order they were added, however the others come and go.
TEST_F(TweenTest, KillFindsEachObjectsTweensAmongMany) {
  constexpr int kObjects = 300;
  std::vector<GameObject*> objects;
  std::vector<int> completed;
  for (int i = 0; i < kObjects; ++i) {
    GameObject* object = GameObject::Create("o" + std::to_string(i));
    objects.push_back(object);
    Tweens::MoveAnchoredX(object, 1, 0.05f * static_cast<float>(1 + i % 7));
    Tweens::MoveAnchoredY(object, 1, 10).OnComplete([&completed, i] { completed.push_back(2 * i); });
    Tweens::ScaleX(object, 2, 10).OnComplete([&completed, i] { completed.push_back(2 * i + 1); });
  }
  Frames(11);  // the short tweens of three objects in seven have ended

  std::vector<int> expected;
  for (int i = kObjects - 1; i >= 0; i -= 3) {
    EXPECT_EQ(Tweens::Kill(objects[i], true), i % 7 < 3 ? 2 : 3) << i;
    expected.push_back(2 * i);
    expected.push_back(2 * i + 1);
  }
  EXPECT_EQ(completed, expected);
  Frames(30);  // every short tween has ended
  for (int i = 0; i < kObjects; ++i) {
    EXPECT_EQ(Tweens::Kill(objects[i]), (kObjects - 1 - i) % 3 == 0 ? 0 : 2) << i;
    EXPECT_EQ(Tweens::Kill(objects[i]), 0) << i;
  }
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensSilently) {
  GameObject* object = GameObject::Create("object");
  GameObject* child = GameObject::Create("child", object);
  auto* group = child->AddComponent<CanvasGroup>();
  int calls = 0;
  Tween move =
      Tweens::MoveAnchoredX(object, 10, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
  // Bound through SetTarget: a value tween and a delayed call that would touch the object.
  Tweens::To([&] { return object->rect.sizeDelta.x; },
             [&](float v) { object->rect.sizeDelta.x = v; }, 5.0f, 1)
      .SetTarget(object)
      .OnComplete([&] { ++calls; });
  Tweens::DelayedCall(0.5f, [&] {
    object->name = "touched";
    ++calls;
  }).SetTarget(object);
  Tweens::Fade(group, 0, 1).OnComplete([&] { ++calls; });
  // A tween whose own update destroys the object that the next tweens in the list drive.
  Tweens::FromTo<float>([&](float) { GameObject::Destroy(object); }, 0, 1, 1).SetTarget(child);
  Tweens::ScaleY(object, 3, 1).OnComplete([&] { ++calls; });

  Frames(1);  // first step: the move updates once, then the destroyer runs
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(move.IsActive());
  move.SetEase(Ease::InBack).SetDelay(1).SetLoops(3).OnComplete([&] { ++calls; }).Kill(true);
  Frames(120);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensDuringAStep) {
  float a = 0, b = 0;
  std::vector<std::string> log;
  Tween other = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 2).OnComplete([&] {
    log.push_back("other completed");
  });
  Tweens::DelayedCall(0.5f, [&] {
    log.push_back("delayed at " + std::to_string(Time::frameCount));
    other.Kill();
    // Made during the step: joins afterwards, so even a zero-length tween waits a frame.
    Tweens::DelayedCall(0, [&] { log.push_back("nested at " + std::to_string(Time::frameCount)); });
    Tweens::FromTo<float>([&](float v) { a = v; }, 10, 20, 1).SetEase(Ease::Linear);
  });
  Frames(30);
  EXPECT_EQ(log, std::vector<std::string>{"delayed at 30"});
  EXPECT_EQ(a, 0);
  EXPECT_EQ(TweenManager::ActiveCount(), 2u);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"delayed at 30", "nested at 31"}));
  EXPECT_NEAR(a, 10 + 10 / 60.0f, 1e-3f);
  float bAtKill = b;
  Frames(120);
  EXPECT_FLOAT_EQ(a, 20);
  EXPECT_EQ(b, bAtKill);
  EXPECT_EQ(log.size(), 2u);

  // Killing everything from inside a callback stops the rest of the step too.
  int later = 0;
  Tweens::DelayedCall(0, [] { TweenManager::KillAll(); });
  Tweens::DelayedCall(0, [&] { ++later; });
  Frames(2);
  EXPECT_EQ(later, 0);
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, FailingCallbacksAreLoggedAndStopOnlyTheirTween) {
  LogCapture capture;
  int completions = 0;
  Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("bad callback"); });
  Tweens::FromTo<float>([](float) { throw std::runtime_error("bad setter"); }, 0, 1, 1)
      .OnComplete([&] { ++completions; });
  Tweens::DelayedCall(0.2f, [&] { ++completions; });
  EXPECT_FALSE(Tweens::MoveAnchored(nullptr, {1, 1}, 1).IsActive());
  Frames(80);
  EXPECT_EQ(completions, 1);
  auto errors = capture.Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("MoveAnchored"), std::string::npos);
  EXPECT_NE(errors[1].find("bad setter"), std::string::npos);
  EXPECT_NE(errors[2].find("bad callback"), std::string::npos);
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, RetargetedFadeOutlivesItsGraphicWithoutTouchingIt) {
  // Bound by SetTarget to an object that outlives the picture it fades: the tween runs on to
  // its end, and writes nothing into the picture once that is destroyed.
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* faded = GameObject::Create("faded");
  auto* picture = faded->AddComponent<Image>();
  const Owner<Component> held = faded->components().back();  // readable after
  int completions = 0;
  Tween fade = Tweens::Fade(picture, 0, 0.5f).SetTarget(keeper).OnComplete([&] { ++completions; });
  Frames(6);
  const float alphaWhenDestroyed = picture->color.a;
  EXPECT_LT(alphaWhenDestroyed, 1.0f);
  GameObject::Destroy(faded);
  Frames(6);
  EXPECT_TRUE(fade.IsActive());
  EXPECT_EQ(picture->color.a, alphaWhenDestroyed);
  Frames(30);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ColorAndVectorTweensInterpolateEveryComponent) {
  GameObject* object = GameObject::Create("object");
  auto* image = object->AddComponent<Image>();
  image->color = Color(1, 0, 0, 1);
  Tweens::ColorTo(image, Color(0, 1, 0.5f, 0), 1).SetEase(Ease::Linear);
  Vector2 v{0, 0};
  Tweens::FromTo<Vector2>([&](Vector2 x) { v = x; }, {10, 0}, {0, -10}, 1).SetEase(Ease::Linear);
  Frames(15);
  EXPECT_NEAR(image->color.r, 0.75f, 1e-3f);
  EXPECT_NEAR(image->color.g, 0.25f, 1e-3f);
  EXPECT_NEAR(image->color.b, 0.125f, 1e-3f);
  EXPECT_NEAR(image->color.a, 0.75f, 1e-3f);
  EXPECT_NEAR(v.x, 7.5f, 1e-3f);
  EXPECT_NEAR(v.y, -2.5f, 1e-3f);
}
