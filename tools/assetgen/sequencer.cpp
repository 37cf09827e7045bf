/*
 * Renders a music loop by walking each track's pattern until the loop is full and mixing a voice
 * for each note into one shared buffer. HitNotes turns a hit and its bar's chord into MIDI notes,
 * which MidiToHz turns into pitches. Echo, offset removal, folding and levelling then run once
 * over the whole mix.
 */
#include "assetgen/sequencer.h"

#include <cmath>

#include "assetgen/mixdown.h"
#include "assetgen/synth.h"

namespace assetgen {
namespace {

// The chord tone `index` (0 = root) with its octave: indexes past the chord climb an octave.
int ChordTone(const Chord& chord, int index) {
  // Needs at least one interval and an index of 0 or more. With intervals {0, 4, 7}, index 4 picks
  // interval 4 and climbs one octave: root + 4 + 12.
  const int size = static_cast<int>(chord.intervals.size());
  return chord.root + chord.intervals[static_cast<size_t>(index % size)] + 12 * (index / size);
}

// The MIDI notes one hit sounds.
std::vector<int> HitNotes(const Track& track, const Chord& chord, const Hit& hit) {
  // Roots from F# up are taken from the octave below, so that the progression's chords stay
  // around the track's octave instead of climbing with each letter.
  const int base = 12 * (track.octave + 1) - (chord.root >= 6 ? 12 : 0);
  // In octave 4, a C root lands on 60 + 0 = 60 and an F# root on 48 + 6 = 54.
  switch (track.kind) {
    case Track::Kind::Chord: {
      std::vector<int> notes;
      for (size_t i = 0; i < chord.intervals.size(); ++i) notes.push_back(base + ChordTone(chord, static_cast<int>(i)));
      return notes;
    }
    case Track::Kind::Bass:
      if (hit.symbol == 'R') return {base + chord.root};
      if (hit.symbol == 'F') return {base + chord.root + 7};
      if (hit.symbol == 'O') return {base + chord.root + 12};
      return {base + ChordTone(chord, hit.symbol - '0')};
    case Track::Kind::Arp: return {base + ChordTone(chord, hit.symbol - '0')};
    case Track::Kind::Melody: return {hit.midi};
    default: return {};
  }
}

}  // namespace

// Twelve notes double the frequency: 57 gives 220 Hz and 81 gives 880 Hz.
float MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

std::vector<float> RenderMusic(const MusicSpec& spec) {
  const float step = spec.StepSeconds();
  const int total = spec.TotalSteps();
  std::vector<float> buffer;
  for (const Track& track : spec.tracks) {
    if (track.patternSteps <= 0) continue;
    uint64_t noteCount = 0;
    for (int cycle = 0; cycle * track.patternSteps < total; ++cycle) {
      for (const Hit& hit : track.hits) {
        const int at = cycle * track.patternSteps + hit.step;
        // Skips rather than stops, as the hits need not be sorted by step. With 128 steps and a
        // pattern of 48, the third cycle starts at 96 and loses its hits from step 32 on.
        if (at >= total) continue;
        const int bar = at / spec.StepsPerBar();
        // The chords cycle by bar: with four of them, bar 5 (counted from 0) uses chord 1. The
        // list must not be empty, even for drum tracks.
        const Chord& chord = spec.chords[static_cast<size_t>(bar) % spec.chords.size()];
        Voice voice = track.instrument;
        voice.start = 0.0f;
        // At 120 bpm with four steps per beat a step lasts 0.125 s, so length 2 at gate 0.9 holds
        // for 0.225 s.
        voice.duration = std::max(0.01f, static_cast<float>(hit.length) * step * track.gate);
        // Gives each hit a seed of its own that depends just on the track and the count, so
        // renders stay repeatable.
        voice.seed = track.instrument.seed + (++noteCount) * 7919u;
        const float gain = hit.accent ? 1.3f : 1.0f;
        const float offset = static_cast<float>(at) * step;
        if (track.kind == Track::Kind::Drum) {
          RenderVoice(voice, spec.sampleRate, buffer, offset, 1.0f, gain);
          continue;
        }
        for (int midi : HitNotes(track, chord, hit)) {
          voice.frequency = Curve::Constant(MidiToHz(static_cast<float>(midi)));
          RenderVoice(voice, spec.sampleRate, buffer, offset, 1.0f, gain);
        }
      }
    }
  }
  // The echo has to come before the fold so that its tail also wraps onto the start.
  if (spec.echo) ApplyEcho(buffer, spec.sampleRate, *spec.echo);
  RemoveOffset(buffer, spec.sampleRate);
  WrapLoop(buffer, static_cast<size_t>(std::lround(static_cast<float>(total) * step * spec.sampleRate)));
  // Comes last because folding adds samples together and can raise the peak.
  Normalize(buffer, spec.peak);
  return buffer;
}

}  // namespace assetgen
