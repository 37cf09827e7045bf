#include "platform/engine/particle_system.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Shortest emission cycle: keeps a tiny or zero duration from looping without end in one step.
constexpr float kMinCycle = 0.01f;

// Copies of a template copy its prototype's components; one that cannot be copied is built
// from the template's text each time instead.
static_assert(std::is_copy_constructible_v<ParticleSystem>);

}  // namespace

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  emitCredit_ = 0;
  // A private generator per effect: its draws do not depend on how many frames other effects
  // ran, and one draw from the engine's source keeps seeded runs repeatable.
  rng_ = static_cast<uint32_t>(Random::Range(1, INT_MAX));
  Emit(burstCount);
}

void ParticleSystem::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::Update() {
  // A finished effect stays on its object until the object goes: it has nothing to step.
  if (!paused && IsAlive()) Simulate(Time::deltaTime);
}

float ParticleSystem::Next01() {
  // xorshift32: small, fast and fully determined by the seed.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

float ParticleSystem::Pick(FloatRange range) {
  return range.max > range.min ? range.min + (range.max - range.min) * Next01() : range.min;
}

void ParticleSystem::Reserve(size_t count) {
  const size_t old = Capacity();
  if (count <= old) return;
  const size_t capacity = (std::max(count, old * 2) + kLanes - 1) / kLanes * kLanes;
  std::vector<float> buffer(kColumns * capacity);  // zeros: padding lanes too
  for (size_t column = 0; column < kColumns; ++column)
    std::copy_n(buffer_.data() + column * old, count_, buffer.data() + column * capacity);
  buffer_ = std::move(buffer);
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  const size_t limit = static_cast<size_t>(std::max(maxParticles, 0));
  const size_t end = std::min(count_ + static_cast<size_t>(count), limit);
  if (end <= count_) return;
  if (count_ == 0) shortestLifetime_ = std::numeric_limits<float>::infinity();
  Reserve(end);  // a burst grows the buffer once, to the burst's size within the limit
  const size_t capacity = Capacity();
  float* base = buffer_.data();
  float *x = base + kX * capacity, *y = base + kY * capacity;
  float *vx = base + kVelocityX * capacity, *vy = base + kVelocityY * capacity;
  float *age = base + kAge * capacity, *lifetime = base + kLifetime * capacity;
  float* size = base + kSize * capacity;
  for (size_t n = count_; n < end; ++n) {
    float angle = (direction + (Next01() - 0.5f) * spread) * kPi / 180.0f;
    float radius = shapeRadius * std::sqrt(Next01());  // uniform over the disc
    float at = Next01() * 2 * kPi;
    x[n] = radius * std::cos(at);
    y[n] = radius * std::sin(at);
    const float speed = Pick(startSpeed);
    vx[n] = std::cos(angle) * speed;
    vy[n] = std::sin(angle) * speed;
    age[n] = 0;
    lifetime[n] = std::max(0.01f, Pick(startLifetime));
    shortestLifetime_ = std::min(shortestLifetime_, lifetime[n]);
    size[n] = std::max(0.0f, Pick(startSize));
  }
  count_ = static_cast<uint32_t>(end);
}

namespace {

// One block of lanes stepped as one vector operation; every lane's arithmetic is the same IEEE
// operation as one particle at a time, so the results do not depend on the grouping.
using Block = float __attribute__((vector_size(16)));
static_assert(sizeof(Block) == 4 * sizeof(float));

Block Load(const float* at) {
  Block block;
  std::memcpy(&block, at, sizeof block);
  return block;
}
void Store(float* at, Block block) { std::memcpy(at, &block, sizeof block); }

// Whether a comparison held in any lane (padding lanes included).
using LaneMask = int __attribute__((vector_size(16)));
using LaneWords = long long __attribute__((vector_size(16)));
bool AnyLane(LaneMask mask) {
  const LaneWords words = reinterpret_cast<LaneWords>(mask);
  return (words[0] | words[1]) != 0;
}

}  // namespace

template <bool kStopAtExpiry>
size_t ParticleSystem::Step(float dt) {
  const Vector2 pull = gravity * dt;
  const size_t count = count_, capacity = Capacity();
  float* base = buffer_.data();
  float *x = base + kX * capacity, *y = base + kY * capacity;
  float *vx = base + kVelocityX * capacity, *vy = base + kVelocityY * capacity;
  float* age = base + kAge * capacity;
  const float* lifetime = base + kLifetime * capacity;
  for (size_t i = 0; i < count; i += kLanes) {
    const Block aged = Load(age + i) + dt;
    if constexpr (kStopAtExpiry)
      if (AnyLane(aged >= Load(lifetime + i))) return i;
    Store(age + i, aged);
    const Block velocityX = Load(vx + i) + pull.x, velocityY = Load(vy + i) + pull.y;
    Store(vx + i, velocityX);
    Store(vy + i, velocityY);
    Store(x + i, Load(x + i) + velocityX * dt);
    Store(y + i, Load(y + i) + velocityY * dt);
  }
  return count;
}

void ParticleSystem::StepAndDropExpired(size_t from, float dt) {
  // The same operations as the block pass, one particle at a time, each survivor written
  // straight to its new place.
  const Vector2 pull = gravity * dt;
  const size_t count = count_, capacity = Capacity();
  float* base = buffer_.data();
  float *x = base + kX * capacity, *y = base + kY * capacity;
  float *vx = base + kVelocityX * capacity, *vy = base + kVelocityY * capacity;
  float *age = base + kAge * capacity, *lifetime = base + kLifetime * capacity;
  float* size = base + kSize * capacity;
  float shortest = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < from; ++i) shortest = std::min(shortest, lifetime[i]);
  size_t kept = from;
  for (size_t i = from; i < count; ++i) {
    const float aged = age[i] + dt;
    if (aged >= lifetime[i]) continue;
    const float velocityX = vx[i] + pull.x, velocityY = vy[i] + pull.y;
    x[kept] = x[i] + velocityX * dt;
    y[kept] = y[i] + velocityY * dt;
    vx[kept] = velocityX;
    vy[kept] = velocityY;
    age[kept] = aged;
    lifetime[kept] = lifetime[i];
    size[kept] = size[i];
    shortest = std::min(shortest, lifetime[i]);
    ++kept;
  }
  count_ = static_cast<uint32_t>(kept);
  shortestLifetime_ = shortest;
}

void ParticleSystem::Simulate(float dt) {
  static_assert(sizeof(Block) == kLanes * sizeof(float));
  if (!(dt > 0) || !IsAlive()) return;
  // A block pass ages and moves the particles a block of lanes at a time; padding lanes past
  // the live count are stepped and never read. From the first block with a particle that
  // expires, the rest are stepped one by one, the expired dropped and the others kept in order.
  //
  // Particles are kept in the order they were emitted and all age by the same steps, so the
  // first is the oldest: none can expire this step unless the first's new age reaches the
  // shortest lifetime among the live ones, and only then does the pass look for the expired.
  if (count_ > 0) {
    const float* age = buffer_.data() + kAge * Capacity();
    if (age[0] + dt >= shortestLifetime_) {
      const size_t firstExpiredBlock = Step<true>(dt);
      if (firstExpiredBlock < count_) StepAndDropExpired(firstExpiredBlock, dt);
    } else {
      Step<false>(dt);
    }
  }

  float cycle = std::max(kMinCycle, duration);
  float remaining = dt;
  while (emitting_ && remaining > 0) {
    float step = std::min(remaining, cycle - cycleTime_);
    emitCredit_ += std::max(0.0f, rateOverTime) * step;
    int count = static_cast<int>(emitCredit_);
    emitCredit_ -= static_cast<float>(count);
    Emit(count);
    cycleTime_ += step;
    remaining -= step;
    if (cycleTime_ >= cycle - 1e-6f) {
      if (loop) {
        cycleTime_ = 0;
        Emit(burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (count_ == 0) return;
  const Sprite* s = sprite && sprite->IsValid() ? sprite.get() : nullptr;
  TextureId tex = s ? s->texture : 0;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (s && s->textureWidth > 0 && s->textureHeight > 0) {
    float w = static_cast<float>(s->textureWidth), h = static_cast<float>(s->textureHeight);
    u0 = s->region.x / w;
    v0 = s->region.y / h;
    u1 = (s->region.x + s->region.width) / w;
    v1 = (s->region.y + s->region.height) / h;
  }
  const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};

  const float *xs = ColumnOf(kX), *ys = ColumnOf(kY), *ages = ColumnOf(kAge);
  const float *lifetimes = ColumnOf(kLifetime), *sizes = ColumnOf(kSize);
  for (size_t i = 0; i < count_; ++i) {
    float f = Clamp01(ages[i] / lifetimes[i]);
    Color c = useEndColor ? Color::Lerp(startColor, endColor, f) : startColor;
    if (fadeOut) c.a *= 1 - f;
    // The graphic's own colour tints every particle; a flat tint replaces the colour, as on
    // images (the hit flash).
    if (flatTint())
      c = {tintColor().r, tintColor().g, tintColor().b, tintColor().a * c.a * color.a};
    else
      c = c * color;
    c.a *= ctx.alpha;
    if (c.a <= 0.001f) continue;
    float half = sizes[i] * Lerp(1.0f, endSizeScale, f) * 0.5f;
    if (half <= 0) continue;
    float x = xs[i], y = ys[i];
    const Vector2 corners[4] = {
        ctx.toScreen.Apply({x - half, y + half}), ctx.toScreen.Apply({x + half, y + half}),
        ctx.toScreen.Apply({x + half, y - half}), ctx.toScreen.Apply({x - half, y - half})};
    ctx.list->AddQuad(tex, corners, uvs, c, additive(), flatTint());
  }
}

}  // namespace engine
