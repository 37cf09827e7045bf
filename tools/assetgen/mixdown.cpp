/*
 * Processes a buffer of float samples in place: echo, loop folding, offset removal, level and
 * fade. ApplyEcho lengthens the buffer by its tail, and WrapLoop folds whatever lies past the
 * loop's end back onto its start, so a looped piece needs its echo first. Normalize belongs after
 * the steps that change peaks.
 */
#include "assetgen/mixdown.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

void ApplyEcho(std::vector<float>& buffer, int sampleRate, const EchoSpec& echo) {
  // At least one sample of delay is needed, since each wet sample is built from an earlier one.
  const size_t delay = std::max<size_t>(1, static_cast<size_t>(echo.delay * sampleRate));
  const float feedback = std::clamp(echo.feedback, 0.0f, 0.95f);
  // Repeats until the copies fall below about -40 dB.
  size_t repeats = 1;
  if (feedback > 0.0f) {
    // Solves feedback^n = 0.01: 0.5 gives 6.64, so 7 repeats. At 0.95 the result is 90, which the
    // limit below cuts to 40.
    repeats = static_cast<size_t>(std::ceil(std::log(0.01f) / std::log(feedback)));
  }
  repeats = std::clamp<size_t>(repeats, 1, 40);
  const size_t dry = buffer.size();
  // wet[i] = dry[i - delay] + feedback * wet[i - delay]: each echo is the previous one, softer.
  std::vector<float> wet(dry + delay * repeats, 0.0f);
  for (size_t i = delay; i < wet.size(); ++i) {
    const float source = i - delay < dry ? buffer[i - delay] : 0.0f;
    wet[i] = source + wet[i - delay] * feedback;
  }
  buffer.resize(wet.size(), 0.0f);
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] += wet[i] * echo.mix;
}

void WrapLoop(std::vector<float>& buffer, size_t loopLength) {
  if (loopLength == 0) {
    buffer.clear();
    return;
  }
  if (buffer.size() < loopLength) buffer.resize(loopLength, 0.0f);
  // With a loop of 100 samples, sample 250 is added at 50. Reads stay past the loop's end and
  // writes before it, so nothing is added twice.
  for (size_t i = loopLength; i < buffer.size(); ++i) buffer[i % loopLength] += buffer[i];
  buffer.resize(loopLength);
}

void RemoveOffset(std::vector<float>& buffer, int sampleRate) {
  // A high-pass filter at about 20 Hz; at 44100 samples per second r is about 0.997. A constant
  // input adds nothing after its first sample, so the offset decays.
  const float r = 1.0f - 2.0f * 3.14159265358979f * 20.0f / static_cast<float>(sampleRate);
  float previousIn = 0.0f, previousOut = 0.0f;
  for (float& s : buffer) {
    const float out = s - previousIn + r * previousOut;
    previousIn = s;
    previousOut = out;
    s = out;
  }
}

void Normalize(std::vector<float>& buffer, float peak) {
  float loudest = 0.0f;
  for (float s : buffer) loudest = std::max(loudest, std::fabs(s));
  // Silence has no peak to scale from, and dividing by it would give infinite gain.
  if (loudest < 1e-9f) return;
  const float k = peak / loudest;
  for (float& s : buffer) s *= k;
}

void FadeOut(std::vector<float>& buffer, size_t samples) {
  const size_t n = std::min(samples, buffer.size());
  for (size_t i = 0; i < n; ++i) {
    // Counts from the end: over 4 samples the last is multiplied by 0, those before it by 0.25,
    // 0.5 and 0.75.
    buffer[buffer.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
  }
}

}  // namespace assetgen
