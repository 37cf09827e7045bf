/*
 * Synthesises sound effects as mono float samples by adding notes into a growing buffer.
 * RenderSound mixes the voices and then applies echo, offset removal, looping or fading, and
 * normalising, in that order. RenderVoice expands a voice into repeats and arpeggio steps, and
 * RenderNote runs each resulting note through oscillator, filter, drive and envelope. Notes add to
 * what the buffer already holds, so overlapping ones mix.
 */
#include "assetgen/synth.h"

#include <algorithm>
#include <cmath>

#include "assetgen/biquad_filter.h"
#include "assetgen/mixdown.h"
#include "assetgen/random.h"

namespace assetgen {
namespace {

constexpr float kTwoPi = 6.28318530717959f;

// Band-limiting correction for the jumps of square and saw waves (polynomial BLEP): without it
// high notes alias into harsh, off-key whistles.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

struct Note {
  float start;   // seconds into the buffer
  float pitch;   // frequency factor
  float gain;
  uint64_t seed;
};

void RenderNote(const Voice& v, int sampleRate, std::vector<float>& buffer, const Note& note) {
  const float sr = static_cast<float>(sampleRate);
  const float length = v.duration + v.envelope.release;
  const long first = std::lround(note.start * sr);
  const long count = std::lround(length * sr);
  // A negative offset can place a note partly or wholly before the buffer; one that ends before it
  // is skipped.
  if (count <= 0 || first + count <= 0) return;
  if (static_cast<long>(buffer.size()) < first + count) {
    buffer.resize(static_cast<size_t>(first + count), 0.0f);
  }
  Random noise(note.seed);
  BiquadFilter filter;
  float phase = 0.0f;
  for (long i = 0; i < count; ++i) {
    const long at = first + i;
    const float t = static_cast<float>(i) / sr;
    // Cutoff changes are followed every 16 samples to save work; i = 0 is included, so the filter
    // is set before its first sample.
    if (v.filter && i % 16 == 0) {
      filter.Set(v.filter->type, v.filter->cutoff.At(t), v.filter->q, sampleRate);
    }
    float freq = v.frequency.At(t) * note.pitch;
    if (v.vibratoDepth != 0.0f) {
      freq *= std::pow(2.0f, v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t) / 12.0f);
    }
    const float dt = std::clamp(freq / sr, 0.0f, 0.5f);
    float s;
    switch (v.wave) {
      case Voice::Wave::Sine: s = std::sin(kTwoPi * phase); break;
      case Voice::Wave::Saw: s = 2.0f * phase - 1.0f - PolyBlep(phase, dt); break;
      case Voice::Wave::Square: {
        const float duty = std::clamp(v.duty, 0.05f, 0.95f);
        s = phase < duty ? 1.0f : -1.0f;
        s += PolyBlep(phase, dt);
        s -= PolyBlep(std::fmod(phase + 1.0f - duty, 1.0f), dt);
        // At duty 0.25 the mean is 0.25 - 0.75 = -0.5, exactly what is subtracted.
        s -= 2.0f * duty - 1.0f;  // a narrow pulse is mostly low: remove its offset
        break;
      }
      // The triangle's overtones fall off fast enough that the plain shape does not alias.
      case Voice::Wave::Triangle: s = 4.0f * std::fabs(phase - 0.5f) - 1.0f; break;
      case Voice::Wave::Noise: s = noise.Uniform() * 2.0f - 1.0f; break;
      default:  // Crackle: sparse random clicks, `freq` of them per second
        s = noise.Uniform() < freq / sr ? (noise.Uniform() * 2.0f - 1.0f) : 0.0f;
        break;
    }
    // Accumulating phase, rather than computing it from t, keeps the wave continuous while the
    // frequency moves.
    phase += dt;
    if (phase >= 1.0f) phase -= std::floor(phase);
    if (v.filter) s = filter.Process(s);
    // Dividing by tanh(1 + drive) keeps an input of 1 at 1: with drive 1, 0.5 rises to about 0.79.
    if (v.drive > 0.0f) s = std::tanh(s * (1.0f + v.drive)) / std::tanh(1.0f + v.drive);
    // Samples before the buffer are dropped only here, after oscillator and filter state have
    // advanced, so the audible part starts mid-note.
    if (at >= 0) {
      buffer[static_cast<size_t>(at)] += s * v.envelope.Level(t, v.duration) * v.volume * note.gain;
    }
  }
}

}  // namespace

// Release starts from the level held at the gate, so a note cut during attack or decay does not
// jump. With sustain 0.7, halfway through the release gives 0.7 * 0.25 = 0.175.
float Envelope::Level(float t, float gate) const {
  auto held = [this](float x) {
    if (x < attack) return attack > 0.0f ? x / attack : 1.0f;
    const float intoDecay = x - attack;
    if (intoDecay < decay) {
      const float k = 1.0f - intoDecay / decay;
      return sustain + (1.0f - sustain) * k * k;
    }
    return sustain;
  };
  if (t < 0.0f) return 0.0f;
  if (t < gate) return held(t);
  if (release <= 0.0f) return 0.0f;
  const float k = 1.0f - (t - gate) / release;
  return k <= 0.0f ? 0.0f : held(gate) * k * k;
}

float Voice::Length() const {
  const float notes = arpeggio.empty() ? 0.0f : arpStep * static_cast<float>(arpeggio.size() - 1);
  // Counts the full jitter, so this is an upper bound when the random shift is smaller.
  const float repeats = repeatInterval * static_cast<float>(std::max(repeat, 1) - 1) + jitter;
  return start + repeats + notes + duration + envelope.release;
}

void RenderVoice(const Voice& voice, int sampleRate, std::vector<float>& buffer, float offset,
                 float pitch, float gain) {
  Random jitter(voice.seed * 31u + 7u);
  const std::vector<float> steps = voice.arpeggio.empty() ? std::vector<float>{0.0f} : voice.arpeggio;
  float repeatGain = gain;
  for (int r = 0; r < std::max(voice.repeat, 1); ++r) {
    // Jitter is drawn once per repeat, so the notes of an arpeggio shift together and keep their
    // spacing.
    const float repeatStart = voice.start + offset + voice.repeatInterval * static_cast<float>(r) +
                              (voice.jitter > 0.0f ? jitter.Uniform() * voice.jitter : 0.0f);
    const float repeatPitch = pitch * std::pow(2.0f, voice.repeatPitch * static_cast<float>(r) / 12.0f);
    for (size_t n = 0; n < steps.size(); ++n) {
      const Note note{repeatStart + voice.arpStep * static_cast<float>(n),
                      repeatPitch * std::pow(2.0f, steps[n] / 12.0f), repeatGain,
                      voice.seed + static_cast<uint64_t>(r) * 1000u + n};
      RenderNote(voice, sampleRate, buffer, note);
    }
    repeatGain *= voice.repeatVolume;
  }
}

std::vector<float> RenderSound(const SoundSpec& spec) {
  std::vector<float> buffer;
  for (const Voice& voice : spec.voices) RenderVoice(voice, spec.sampleRate, buffer);
  if (spec.echo) ApplyEcho(buffer, spec.sampleRate, *spec.echo);
  RemoveOffset(buffer, spec.sampleRate);
  const size_t fixed = static_cast<size_t>(std::lround(spec.length * spec.sampleRate));
  if (spec.loop) {
    WrapLoop(buffer, fixed);
  } else {
    // A cut tail fades over 30 ms; a natural end needs only a few samples.
    const bool cut = fixed > 0 && fixed < buffer.size();
    if (fixed > 0) buffer.resize(fixed, 0.0f);
    FadeOut(buffer, static_cast<size_t>(spec.sampleRate / (cut ? 33 : 200)));
  }
  // Normalising comes last because the steps before it can change the loudest sample.
  Normalize(buffer, spec.peak);
  return buffer;
}

}  // namespace assetgen
