#pragma once
#include <vector>

#include "assetgen/sound_spec.h"

namespace assetgen {

/// Adds `voice` into the mono buffer, `offset` seconds later than its own start, its pitch
/// multiplied by `pitch` and its volume by `gain`. The buffer grows to hold the whole voice.
void RenderVoice(const Voice& voice, int sampleRate, std::vector<float>& buffer,
                 float offset = 0.0f, float pitch = 1.0f, float gain = 1.0f);

/// The finished effect: every voice mixed, echoed, looped or faded at its end, normalised.
std::vector<float> RenderSound(const SoundSpec& spec);

}  // namespace assetgen
