#pragma once
#include <optional>
#include <string>
#include <vector>

#include "assetgen/sound_spec.h"

namespace assetgen {

/// A chord of the progression: the root's pitch class (0 = C) and the intervals above it.
struct Chord {
  int root = 0;
  std::vector<int> intervals{0, 4, 7};
};

/// One event of a track's pattern, in sequencer steps (sixteenth notes by default).
struct Hit {
  int step = 0;
  int length = 1;     ///< Steps the note is held.
  char symbol = 'x';  ///< Chord and drum hits 'x'; bass 'R'/'F'/'O' or a chord-tone digit;
                      ///< arpeggio digits choose chord tones.
  bool accent = false;
  int midi = -1;  ///< Melody notes: the MIDI note (60 = C4); -1 otherwise.
};

struct Track {
  enum class Kind {
    Chord,   ///< Every chord tone together (pads, stabs).
    Arp,     ///< One chord tone per hit, chosen by digit.
    Bass,    ///< Root, fifth or octave of the chord.
    Melody,  ///< Written notes.
    Drum,    ///< The instrument as it is, at its own pitch (kick, snare, hats).
  };
  std::string name;
  Kind kind = Kind::Chord;
  Voice instrument;  ///< Its duration is set per note; its frequency by the note's pitch.
  int patternSteps = 16;  ///< The pattern's length; it repeats until the loop ends.
  std::vector<Hit> hits;
  int octave = 4;  ///< Chords, arpeggios and bass: roots C..F sit in this octave, F#..B below.
  float gate = 0.9f;  ///< Share of a note's steps before the release starts.
};

/// A seamless music loop: a chord progression (one chord per bar, cycling) and tracks of
/// patterns, written as Ogg Vorbis.
struct MusicSpec {
  int sampleRate = 44100;
  float bpm = 120.0f;
  int beatsPerBar = 4;
  int stepsPerBeat = 4;
  int bars = 8;
  std::vector<Chord> chords;
  std::vector<Track> tracks;
  std::optional<EchoSpec> echo;
  float peak = 0.8f;
  float quality = 0.4f;

  int StepsPerBar() const { return beatsPerBar * stepsPerBeat; }
  int TotalSteps() const { return StepsPerBar() * bars; }
  float StepSeconds() const { return 60.0f / bpm / static_cast<float>(stepsPerBeat); }
};

}  // namespace assetgen
