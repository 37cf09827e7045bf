#include "platform/engine/particle_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/engine/random.h"
#include "platform/engine/time.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Shortest emission cycle: keeps a tiny or zero duration from looping without end in one step.
constexpr float kMinCycle = 0.01f;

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

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  Stop();
  Clear();
}

void ParticleSystem::Update() {
  if (!paused) Simulate(Time::deltaTime);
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

void ParticleSystem::Emit(int count) {
  // One allocation for a burst instead of one per doubling of the buffer.
  if (count > 1)
    particles_.reserve(std::min<size_t>(particles_.size() + static_cast<size_t>(count),
                                        static_cast<size_t>(std::max(maxParticles, 0))));
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    float angle = (direction + (Next01() - 0.5f) * spread) * kPi / 180.0f;
    float radius = shapeRadius * std::sqrt(Next01());  // uniform over the disc
    float at = Next01() * 2 * kPi;
    p.position = {radius * std::cos(at), radius * std::sin(at)};
    p.velocity = Vector2{std::cos(angle), std::sin(angle)} * Pick(startSpeed);
    p.lifetime = std::max(0.01f, Pick(startLifetime));
    p.size = std::max(0.0f, Pick(startSize));
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) return;
  // One pass: age, drop the expired (keeping the order of the rest) and move the others.
  const Vector2 pull = gravity * dt;
  size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += pull;
    p.position += p.velocity * dt;
    particles_[kept++] = p;
  }
  particles_.resize(kept);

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
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (particles_.empty()) return;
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

  for (const Particle& p : particles_) {
    float f = Clamp01(p.age / p.lifetime);
    Color c = useEndColor ? Color::Lerp(startColor, endColor, f) : startColor;
    if (fadeOut) c.a *= 1 - f;
    // The graphic's own colour tints every particle; a flat tint replaces the colour, as on
    // images (the hit flash).
    if (flatTint)
      c = {tintColor.r, tintColor.g, tintColor.b, tintColor.a * c.a * color.a};
    else
      c = c * color;
    c.a *= ctx.alpha;
    if (c.a <= 0.001f) continue;
    float half = p.size * Lerp(1.0f, endSizeScale, f) * 0.5f;
    if (half <= 0) continue;
    float x = p.position.x, y = p.position.y;
    const Vector2 corners[4] = {
        ctx.toScreen.Apply({x - half, y + half}), ctx.toScreen.Apply({x + half, y + half}),
        ctx.toScreen.Apply({x + half, y - half}), ctx.toScreen.Apply({x - half, y - half})};
    ctx.list->AddQuad(tex, corners, uvs, c, additive, flatTint);
  }
}

}  // namespace engine
