#pragma once
#include <vector>

#include "assetgen/music_spec.h"

namespace assetgen {

/// Frequency in Hz of a MIDI note (69 = A4 = 440 Hz).
float MidiToHz(float midi);

/// Plays every track's pattern over the loop and mixes them: mono samples exactly one loop
/// long, the notes that ring past the end folded onto the start so the loop repeats seamlessly.
std::vector<float> RenderMusic(const MusicSpec& spec);

}  // namespace assetgen
