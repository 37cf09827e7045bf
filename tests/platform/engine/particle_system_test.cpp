#include "platform/engine/particle_system.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/render_device.h"
#include "support/test_world.h"

using namespace engine;

namespace {

class ParticleSystemTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    Random::InitState(7);
  }
  // A stopped effect on its own object; the test sets it up and plays it.
  ParticleSystem* MakeEffect() {
    GameObject* object = GameObject::Create("effect");
    auto* ps = object->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());  // playOnAwake by default
    ps->Stop();
    ps->Clear();
    ps->rateOverTime = 0;
    ps->startLifetime = 10;
    return ps;
  }
  static DrawList Draw(ParticleSystem* ps, Affine2 toScreen = {}, float alpha = 1) {
    DrawList list;
    DrawContext ctx;
    ctx.list = &list;
    ctx.toScreen = toScreen;
    ctx.alpha = alpha;
    ps->Draw(ctx);
    return list;
  }
};

}  // namespace

TEST_F(ParticleSystemTest, BurstDrawsColouredQuadsThatMoveAndFade) {
  ParticleSystem* ps = MakeEffect();
  ps->burstCount = 5;
  ps->startSize = 10;
  ps->startSpeed = 60;
  ps->direction = 90;
  ps->spread = 0;  // straight up
  ps->startLifetime = 1;
  ps->loop = false;
  ps->startColor = Color(1, 0.5f, 0, 1);
  ps->SetAdditive(true);
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 5);  // the burst appears at once

  // Screen transform: the object's pivot at (100, 200), y flipped as on screen.
  Affine2 toScreen{1, 0, 0, -1, 100, 200};
  DrawList list = Draw(ps, toScreen, 0.5f);
  ASSERT_EQ(list.quadCount, 5u);
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].texture, 0u);  // no sprite: flat squares
  EXPECT_TRUE(list.batches[0].additive);
  const DrawVertex& first = list.batches[0].vertices[0];  // top-left corner
  EXPECT_NEAR(first.position.x, 95, 1e-3f);
  EXPECT_NEAR(first.position.y, 195, 1e-3f);
  EXPECT_EQ(first.color, Color(1, 0.5f, 0, 0.5f));  // the group alpha multiplies

  Frames(30);  // half a life: 30 units up, half faded
  list = Draw(ps, toScreen);
  ASSERT_EQ(list.quadCount, 5u);
  const DrawVertex& later = list.batches[0].vertices[0];
  EXPECT_NEAR(later.position.y, 195 - 30, 0.6f);
  EXPECT_NEAR(later.color.a, 0.5f, 0.02f);

  Frames(31);  // past the lifetime: nothing left, and a non-playing effect is over
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(Draw(ps).quadCount, 0u);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ParticlesDyingOutOfOrderLeaveTheOthersAsTheyWere) {
  // A burst of particles with random lifetimes, start points and sizes, flying straight up:
  // each survivor keeps its own start point and size, its place in the drawing order, and its
  // climb, whichever of its neighbours die first.
  ParticleSystem* ps = MakeEffect();
  ps->burstCount = 11;  // not a whole number of the simulation's blocks
  ps->startLifetime = {0.1f, 0.9f};
  ps->startSize = {4, 40};
  ps->shapeRadius = 30;
  ps->startSpeed = 60;
  ps->spread = 0;
  ps->fadeOut = false;
  ps->loop = false;
  ps->Play();
  struct Seen {
    float x, half, y;
  };
  auto seen = [&] {
    std::vector<Seen> quads;
    const DrawList list = Draw(ps);
    for (const DrawBatch& batch : list.batches) {
      const size_t perQuad = list.quadCount ? batch.vertices.size() / list.quadCount : 4;
      for (size_t q = 0; q * perQuad < batch.vertices.size(); ++q) {
        const Vector2 topLeft = batch.vertices[q * perQuad].position;
        const Vector2 topRight = batch.vertices[q * perQuad + 1].position;
        const float half = (topRight.x - topLeft.x) / 2;
        quads.push_back({topLeft.x + half, half, topLeft.y - half});
      }
    }
    return quads;
  };
  const std::vector<Seen> start = seen();
  ASSERT_EQ(start.size(), 11u);
  bool diedInTheMiddle = false;
  for (int frame = 1; ps->particleCount() > 0; ++frame) {
    ASSERT_LE(frame, 60);
    Frames(1);
    const std::vector<Seen> now = seen();
    ASSERT_EQ(now.size(), static_cast<size_t>(ps->particleCount()));
    size_t from = 0;  // the survivors are the start's particles, in their order
    std::vector<size_t> matched;
    for (const Seen& quad : now) {
      // (straight up drifts sideways by the rounding of cos 90°: a micron a second)
      while (from < start.size() && (std::abs(start[from].x - quad.x) > 1e-3f ||
                                     std::abs(start[from].half - quad.half) > 1e-4f))
        ++from;
      ASSERT_LT(from, start.size()) << "frame " << frame;
      EXPECT_NEAR(quad.y, start[from].y + 60.0f * frame / 60.0f, 1e-3f) << "frame " << frame;
      matched.push_back(from++);
    }
    if (!matched.empty() && matched.back() - matched.front() + 1 > matched.size())
      diedInTheMiddle = true;
  }
  EXPECT_TRUE(diedInTheMiddle);
}

TEST_F(ParticleSystemTest, YoungParticlesWithShortLivesExpireBehindOldOnes) {
  // Particles emitted one a step, each with a lifetime from the table: short-lived ones come
  // after long-lived ones, so expiry cannot be judged from the oldest particle alone. Every
  // step's count must match a plain list of (age, lifetime). Steps and lifetimes are exact
  // binary fractions, so the list's sums are the effect's.
  constexpr float kStep = 1.0f / 16;
  const float lifetimes[] = {0.5f, 0.125f, 0.3125f, 0.0625f, 1.0f, 0.1875f, 0.25f, 0.0625f};
  ParticleSystem* ps = MakeEffect();
  ps->duration = 100;
  ps->loop = false;
  ps->burstCount = 2;
  ps->startLifetime = 0.75f;
  ps->Play();
  std::vector<std::pair<float, float>> model(2, {0.0f, 0.75f});  // (age, lifetime)
  ps->rateOverTime = 16;  // one particle a step
  for (int step = 0; step < 48; ++step) {
    const float lifetime = lifetimes[step % std::size(lifetimes)];
    ps->startLifetime = lifetime;
    if (step == 30) ps->rateOverTime = 0;  // emission ends and the list runs down
    ps->Simulate(kStep);
    std::erase_if(model, [&](auto& particle) {
      return (particle.first += kStep) >= particle.second;
    });
    if (step < 30) model.push_back({0.0f, lifetime});
    ASSERT_EQ(ps->particleCount(), static_cast<int>(model.size())) << "step " << step;
  }
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, RateEmissionStopAndNonLoopingEnd) {
  struct Case {
    const char* name;
    bool loop;
    bool stopAtHalf;
    int emittedAfterOneSecond;    // 30 per second; a 0.5 s cycle emits 15
    bool playingAfterTwoSeconds;  // a finished cycle still plays while its particles live
  };
  const Case cases[] = {
      {"looping", true, false, 30, true},
      {"non-looping ends after its cycle", false, false, 15, true},
      {"stopped at half", true, true, 15, false},
  };
  for (const Case& c : cases) {
    Reset();
    ParticleSystem* ps = MakeEffect();
    ps->duration = 0.5f;
    ps->loop = c.loop;
    ps->rateOverTime = 30;
    ps->startLifetime = 5;
    ps->Play();
    Frames(30);
    EXPECT_TRUE(ps->isPlaying()) << c.name;
    if (c.stopAtHalf) {
      ps->Stop();
      EXPECT_FALSE(ps->isPlaying()) << c.name;
      EXPECT_TRUE(ps->IsAlive()) << c.name;  // live particles finish their lives
    }
    Frames(30);
    EXPECT_NEAR(ps->particleCount(), c.emittedAfterOneSecond, 1) << c.name;
    EXPECT_EQ(ps->isEmitting(), c.loop && !c.stopAtHalf) << c.name;
    Frames(60);
    EXPECT_EQ(ps->isPlaying(), c.playingAfterTwoSeconds) << c.name;
    // Once the last particle is gone an effect that no longer emits is over.
    Frames(5 * 60);
    EXPECT_EQ(ps->particleCount() == 0, !c.loop || c.stopAtHalf) << c.name;
    EXPECT_EQ(ps->isPlaying(), c.loop && !c.stopAtHalf) << c.name;
    EXPECT_EQ(ps->IsAlive(), c.loop && !c.stopAtHalf) << c.name;
  }
}

TEST_F(ParticleSystemTest, PlayOnAwakeFollowsActivationAndSeedRepeats) {
  auto run = [&](uint32_t seed) {
    Reset();
    Random::InitState(seed);
    GameObject* object = GameObject::Create("effect");
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->startSpeed = {50, 150};
    ps->shapeRadius = 20;
    ps->gravity = {0, -200};
    Frames(20);
    std::vector<float> xs;
    for (auto& batch : Draw(ps).batches)
      for (auto& v : batch.vertices) xs.push_back(v.position.x);
    return xs;
  };
  auto a = run(3), b = run(3), c = run(4);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);

  GameObject* object = GameObject::Create("effect");
  auto* ps = object->AddComponent<ParticleSystem>();
  ps->burstCount = 3;
  Frames(10);
  EXPECT_GT(ps->particleCount(), 0);
  object->SetActive(false);  // deactivation ends the effect and its particles
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  object->SetActive(true);  // and activation plays it afresh, burst first
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 3);
  ps->Play();  // already playing: no second burst
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_FALSE(ps->raycastTarget());
}

TEST_F(ParticleSystemTest, TemplateFields) {
  RegisterEngineComponents();
  LogCapture capture;
  GameObject* root = InstantiateTree(nlohmann::json::parse(R"({"name":"Spark","components":[
      {"type":"ParticleSystem","duration":0.4,"loop":false,"playOnAwake":false,
       "startSpeed":[100,300],"startSize":12,"startColor":"#FF800080","gravity":[0,-50],
       "burstCount":8,"rateOverTime":0,"spread":90,"additive":true}]})"),
                                     "test");
  ASSERT_NE(root, nullptr);
  auto* ps = root->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_TRUE(capture.Errors().empty());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->startSpeed.min, 100);
  EXPECT_FLOAT_EQ(ps->startSpeed.max, 300);
  EXPECT_FLOAT_EQ(ps->startSize.min, 12);
  EXPECT_FLOAT_EQ(ps->startSize.max, 12);
  EXPECT_FLOAT_EQ(ps->startColor.a, 128.0f / 255.0f);
  EXPECT_EQ(ps->gravity, Vector2(0, -50));
  ps->Play();
  EXPECT_EQ(ps->particleCount(), 8);

  InstantiateTree(
      nlohmann::json::parse(
          R"({"name":"Bad","components":[{"type":"ParticleSystem","startSpeed":[300,100]}]})"),
      "test");
  ASSERT_EQ(capture.Errors().size(), 1u);
  EXPECT_NE(capture.Errors()[0].find("startSpeed"), std::string::npos);
}
