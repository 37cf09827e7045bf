#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/graphic.h"
#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

namespace engine {

/// A value drawn uniformly between two bounds for each new particle; a single number gives
/// both bounds. Templates write either `200` or `[100, 300]`.
struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant range
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

/// A simple particle effect drawn as a graphic: quads (the sprite, or flat colour squares
/// without one) emitted from a circle around the object's pivot, flying outwards at a start
/// speed, pulled by gravity, changing colour and size over their life and fading out.
///
/// Particles live in the object's own space: they move and scale with the object (multiplying
/// the object's scale grows the whole effect). One emission cycle lasts `duration` seconds;
/// `burstCount` particles come at the start of each cycle and `rateOverTime` per second during
/// it. A looping effect starts a new cycle at once; a non-looping one stops emitting and
/// finishes when its last particle dies. Simulated in Update on engine time. Random draws come
/// from a generator seeded from the engine's random source at each Play, so a seeded run
/// repeats exactly. Never a pointer target.
class ParticleSystem : public Graphic {
 public:
  /// Seconds of one emission cycle.
  float duration = 1;
  bool loop = true;
  /// Plays whenever the object becomes active (and the component enabled).
  bool playOnAwake = true;
  /// Seconds a particle lives.
  FloatRange startLifetime{1};
  /// Units per second, along the particle's start direction.
  FloatRange startSpeed{100};
  /// Edge length of a particle's quad, in the object's units.
  FloatRange startSize{20};
  Color startColor = Color::white();
  /// Colour reached at the end of life when `useEndColor` is set.
  Color endColor = Color::white();
  bool useEndColor = false;
  /// Alpha falls linearly to 0 over a particle's life.
  bool fadeOut = true;
  /// Size at the end of life as a multiple of the start size.
  float endSizeScale = 1;
  /// Particles per second while emitting.
  float rateOverTime = 10;
  /// Particles emitted at once at the start of every cycle.
  int burstCount = 0;
  /// Live particles at most; emission pauses while the limit is reached.
  int maxParticles = 200;
  /// Freezes the effect where it is (no emission, no movement, no ageing) while set.
  bool paused = false;
  /// Acceleration in units per second squared (y up; (0, -400) falls).
  Vector2 gravity{0, 0};
  /// Particles start on a disc of this radius around the pivot.
  float shapeRadius = 0;
  /// Centre of the start directions in degrees (0 right, 90 up) and the width of the cone
  /// around it; 360 sends particles every way.
  float direction = 90;
  float spread = 360;
  /// Picture of one particle; flat colour squares without one (templates may assign the round
  /// "UI/Common/circle").
  std::shared_ptr<Sprite> sprite;

  ParticleSystem() { SetRaycastTarget(false); }

  /// Starts emitting from the beginning of a cycle; does nothing while already playing.
  /// The first burst appears at once.
  void Play();
  /// Stops emitting; the live particles finish their lives.
  void Stop();
  /// Removes every live particle (emission goes on if playing).
  void Clear();
  /// From Play until the effect has ended (Stop, or a non-looping cycle over and its last
  /// particle gone).
  bool isPlaying() const { return playing_; }
  /// Whether new particles are still being emitted.
  bool isEmitting() const { return emitting_; }
  /// Playing, or particles still alive.
  bool IsAlive() const { return playing_ || count_ > 0; }
  int particleCount() const { return static_cast<int>(count_); }
  /// Advances the effect by `dt` seconds (Update does this with the engine's frame delta).
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Draw(DrawContext& context) override;
  bool Raycast(Vector2) const override { return false; }

 private:
  // The particles as a structure of arrays, one column per field in a single buffer, so that the
  // per-frame ageing and moving run over contiguous floats a block of lanes at a time.
  enum Column { kX, kY, kVelocityX, kVelocityY, kAge, kLifetime, kSize, kColumns };
  /// Particles handled as one block by the per-frame passes; columns are padded to whole blocks.
  static constexpr size_t kLanes = 4;
  /// Particles the buffer holds; a multiple of kLanes.
  size_t Capacity() const { return buffer_.size() / kColumns; }
  const float* ColumnOf(Column column) const { return buffer_.data() + column * Capacity(); }
  /// Makes room for `count` particles, keeping the live ones.
  void Reserve(size_t count);
  float Next01();
  float Pick(FloatRange range);
  void Emit(int count);
  /// Ages and moves the particles by `dt` a block at a time and returns the live count; with
  /// kStopAtExpiry, stops before the first block where a particle expires and returns its start.
  template <bool kStopAtExpiry>
  size_t Step(float dt);
  /// Ages and moves the particles from `from` on by `dt`, dropping the expired and keeping the
  /// others' order.
  void StepAndDropExpired(size_t from, float dt);

  // kColumns columns of Capacity() floats; a vector, so that templates copy their prototype.
  std::vector<float> buffer_;
  bool playing_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float emitCredit_ = 0;  // fractional particles owed by the emission rate
  uint32_t rng_ = 1;
  uint32_t count_ = 0;
  // The shortest lifetime among the live particles (meaningful while count_ > 0).
  float shortestLifetime_ = 0;
};

}  // namespace engine
