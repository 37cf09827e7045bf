#pragma once
#include <cstddef>
#include <vector>

#include "assetgen/sound_spec.h"

namespace assetgen {

/// Feedback delay over the buffer; the buffer grows by the echo's audible tail.
void ApplyEcho(std::vector<float>& buffer, int sampleRate, const EchoSpec& echo);

/// Folds everything past `loopLength` samples back onto the start and cuts the buffer there,
/// so that the release tails of the loop's last notes sound over its first ones when it repeats.
void WrapLoop(std::vector<float>& buffer, size_t loopLength);

/// Removes any constant offset with a gentle high-pass (about 20 Hz): offsets waste headroom
/// and click when a sound starts or stops.
void RemoveOffset(std::vector<float>& buffer, int sampleRate);

/// Scales the buffer so its loudest sample is `peak`; silence stays silent.
void Normalize(std::vector<float>& buffer, float peak);

/// Short linear fade at the end, so a cut tail does not click.
void FadeOut(std::vector<float>& buffer, size_t samples);

}  // namespace assetgen
