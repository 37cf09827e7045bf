/*
 * Compares three kinds of singleton: one made on first use, one that also runs Init on first use,
 * and a component that registers itself when added to an object. Counters and flags at namespace
 * scope record constructions and Init calls. They outlive a test, as the instances may, so the
 * first test drops the instances and zeroes the counters before it counts.
 */
#include "frame/singleton.h"

#include "frame/lazy_singleton.h"
#include "frame/singleton_mono.h"
#include "frame_world.h"

namespace {

int plainMade = 0;
struct Plain : dispeller::Singleton<Plain> {
  Plain() { ++plainMade; }
  int value = 0;
};

int lazyInits = 0;
bool initSawItself = false;
class Lazy : public dispeller::LazySingleton<Lazy> {
 public:
  void Init() {
    ++lazyInits;
    initSawItself = &Instance() == this;  // stored before Init, so no second object
  }
};

struct Mono : dispeller::SingletonMono<Mono> {};

class SingletonTest : public FrameWorld {};

TEST_F(SingletonTest, PlainAndLazySingletonsAreMadeOnceOnFirstUse) {
  Plain::DestroyInstance();
  plainMade = 0;
  EXPECT_FALSE(Plain::HasInstance());
  Plain::Instance().value = 7;
  EXPECT_EQ(Plain::Instance().value, 7);
  EXPECT_EQ(plainMade, 1);
  Plain::DestroyInstance();
  EXPECT_EQ(Plain::Instance().value, 0);  // a fresh one
  EXPECT_EQ(plainMade, 2);

  Lazy::DropInstance();
  lazyInits = 0;
  Lazy& first = Lazy::Instance();
  EXPECT_EQ(&Lazy::Instance(), &first);
  EXPECT_EQ(lazyInits, 1);
  EXPECT_TRUE(initSawItself);
}

TEST_F(SingletonTest, ComponentSingletonIsTheLastCreatedAndGoneOnceDestroyed) {
  EXPECT_EQ(Mono::Instance(), nullptr);  // never made on demand
  Mono* first = engine::GameObject::Create("First")->AddComponent<Mono>();
  EXPECT_EQ(Mono::Instance(), first);
  Mono* second = engine::GameObject::Create("Second")->AddComponent<Mono>();
  EXPECT_EQ(Mono::Instance(), second);
  // The first component is still alive, but the instance does not fall back to it: destroying the
  // current one leaves none.
  engine::GameObject::Destroy(second->gameObject());
  EXPECT_EQ(Mono::Instance(), nullptr);  // at once, not only when the memory goes
  Steps(1);
  EXPECT_EQ(Mono::Instance(), nullptr);
  Mono* third = engine::GameObject::Create("Third")->AddComponent<Mono>();
  // Only the current instance clears the pointer when destroyed; the first lost that place when
  // the second was made.
  engine::GameObject::Destroy(first->gameObject());
  Steps(1);
  EXPECT_EQ(Mono::Instance(), third);  // destroying an older one leaves the current one
}

}  // namespace
