#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "assetgen/curve.h"

namespace assetgen {

/// Attack, decay, sustain, release; times in seconds, sustain as a level 0..1.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;

  /// Level at `t` seconds after the note began, the note held for `gate` seconds.
  float Level(float t, float gate) const;
};

/// A resonant filter whose cutoff may move over the voice's life.
struct FilterSpec {
  enum class Type { LowPass, HighPass, BandPass };
  Type type = Type::LowPass;
  Curve cutoff;      ///< Hz.
  float q = 0.707f;  ///< Resonance; 0.707 is flat.
};

/// One synthesised voice: an oscillator shaped by an envelope and an optional filter, with
/// optional arpeggio (notes in turn) and repeats (echoing hits, flapping wings, footsteps).
struct Voice {
  enum class Wave { Sine, Square, Saw, Triangle, Noise, Crackle };
  Wave wave = Wave::Sine;
  Curve frequency = Curve::Constant(440.0f);  ///< Hz; Crackle: clicks per second.
  float start = 0.0f;      ///< Seconds into the sound.
  float duration = 0.2f;   ///< Gate time of each note in seconds; the release follows.
  float volume = 0.5f;
  float duty = 0.5f;       ///< Square: share of the period that is high.
  Envelope envelope;
  std::optional<FilterSpec> filter;
  float vibratoRate = 0.0f;   ///< Hz.
  float vibratoDepth = 0.0f;  ///< Semitones.
  float drive = 0.0f;         ///< Soft clipping; 0 is clean, 1..5 grittier.
  std::vector<float> arpeggio;  ///< Semitone offsets played in turn, each `arpStep` long.
  float arpStep = 0.08f;
  int repeat = 1;
  float repeatInterval = 0.1f;
  float repeatPitch = 0.0f;   ///< Semitones added per repeat.
  float repeatVolume = 1.0f;  ///< Volume factor per repeat.
  float jitter = 0.0f;        ///< Random shift of each repeat's start, seconds.
  uint64_t seed = 1;          ///< Noise and jitter.

  /// Seconds from the voice's start until its last note has fully released.
  float Length() const;
};

/// Feedback delay: copies of the sound `delay` seconds apart, each `feedback` times softer.
struct EchoSpec {
  float delay = 0.15f;
  float feedback = 0.35f;
  float mix = 0.3f;
};

/// A sound effect, written as 16-bit mono WAV.
struct SoundSpec {
  int sampleRate = 44100;
  std::vector<Voice> voices;
  std::optional<EchoSpec> echo;
  float peak = 0.7f;    ///< Loudest sample after normalising, 0..1.
  float length = 0.0f;  ///< Fixed length in seconds; 0 means until the last voice ends.
  bool loop = false;    ///< Wrap what sounds past `length` onto the start, for seamless loops.
};

}  // namespace assetgen
