/*
 * Reads the JSON of sound and music entries into the specs that the synthesizer renders, checking
 * ranges on the way. ParseSound and ParseMusic both build their oscillators with ParseVoice, once
 * per voice or once per track instrument, and both end with the shared echo settings. ParseMusic
 * also turns chord names into intervals and track texts into hits placed on a step grid. Fields
 * are drawn from a FieldReader, and Finish is called on a nested reader after its fields are read.
 * Malformed values end the parse with a ManifestError that names the place.
 */
#include <cctype>
#include <map>
#include <sstream>

#include "assetgen/entry_parsers.h"
#include "assetgen/manifest_error.h"
#include "assetgen/random.h"

namespace assetgen {
namespace {

constexpr float kMaxSeconds = 60.0f;

// A number, a sweep [from, to] over `span` seconds, or breakpoints [[seconds, value], ...].
Curve ParseCurve(FieldReader& fields, const std::string& key, float span, float min, float max) {
  const nlohmann::json& value = fields.Require(key);
  const std::string name = fields.Name(key);
  auto number = [&](const nlohmann::json& v) {
    if (!v.is_number()) throw ManifestError(name + ": expected numbers");
    const float x = v.get<float>();
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected as
    // well.
    if (!(x >= min && x <= max)) {
      throw ManifestError(name + ": values must lie from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", got " + v.dump());
    }
    return x;
  };
  Curve curve;
  // Set for all three forms. Both callers pass a minimum above zero (0.1 for frequency, 20 for
  // cutoff), so each value has a logarithm.
  curve.logScale = true;
  if (value.is_number()) {
    curve.points = {{0.0f, number(value)}};
  } else if (value.is_array() && value.size() == 2 && value[0].is_number()) {
    curve.points = {{0.0f, number(value[0])}, {span, number(value[1])}};
  } else if (value.is_array() && !value.empty()) {
    // Starting below zero lets the first breakpoint sit at time 0.
    float last = -1.0f;
    for (const auto& point : value) {
      if (!point.is_array() || point.size() != 2 || !point[0].is_number()) {
        throw ManifestError(name + ": expected a number, [from, to] or [[seconds, value], ...]");
      }
      const float t = point[0].get<float>();
      // Only a step backwards is refused, so two breakpoints may share a time. Times above
      // kMaxSeconds and NaN fail here too.
      if (!(t >= 0.0f && t <= kMaxSeconds) || t < last) {
        throw ManifestError(name + ": breakpoint times must rise from 0");
      }
      last = t;
      curve.points.emplace_back(t, number(point[1]));
    }
  } else {
    throw ManifestError(name + ": expected a number, [from, to] or [[seconds, value], ...]");
  }
  return curve;
}

std::optional<EchoSpec> ParseEcho(FieldReader& entry) {
  // An absent echo gives nullopt, which differs from an echo object with fields left out: that one
  // keeps the defaults of EchoSpec for them.
  if (!entry.Has("echo")) {
    entry.Known("echo");
    return std::nullopt;
  }
  FieldReader e = entry.Object("echo");
  EchoSpec echo;
  echo.delay = e.Number("delay", echo.delay, 0.01f, 2.0f);
  echo.feedback = e.Number("feedback", echo.feedback, 0.0f, 0.9f);
  echo.mix = e.Number("mix", echo.mix, 0.0f, 1.0f);
  e.Finish();
  return echo;
}

// "C", "F#m", "Bb7", "Dmaj7", "Esus4" ...
Chord ParseChord(const std::string& text, const std::string& where) {
  static const std::map<char, int> roots = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                            {'G', 7}, {'A', 9}, {'B', 11}};
  static const std::map<std::string, std::vector<int>> qualities = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"m7", {0, 3, 7, 10}},   {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},     {"dim", {0, 3, 6}},      {"aug", {0, 4, 8}},
      {"add9", {0, 4, 7, 14}}, {"madd9", {0, 3, 7, 14}}};
  // Declared to return a Chord only so that callers can write "return fail()"; it leaves by
  // throwing.
  auto fail = [&]() -> Chord {
    throw ManifestError(where + ": unknown chord \"" + text +
                        "\" (root A-G, optional # or b, then m, 7, maj7, m7, sus2, sus4, dim, aug, "
                        "add9 or madd9)");
  };
  if (text.empty() || roots.count(text[0]) == 0) return fail();
  Chord chord;
  chord.root = roots.at(text[0]);
  size_t at = 1;
  if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
    chord.root += text[at] == '#' ? 1 : -1;
    ++at;
  }
  // Wraps the accidental back into one octave: Cb is 0 - 1 + 12 = 11, the same as B, and B# is 12,
  // which becomes 0.
  chord.root = (chord.root + 12) % 12;
  // The whole rest of the text must match a quality. "F#m" has root 6 and the rest "m", giving 0,
  // 3, 7; a bare "C" leaves an empty rest, which is the major triad.
  auto quality = qualities.find(text.substr(at));
  if (quality == qualities.end()) return fail();
  chord.intervals = quality->second;
  return chord;
}

// A note name such as "C4", "F#5", "Bb3" as a MIDI note (C4 = 60); -1 when malformed.
int ParseNoteName(const std::string& text) {
  static const std::map<char, int> names = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                            {'G', 7}, {'A', 9}, {'B', 11}};
  // At least a letter and an octave digit are needed, which also makes the read of the second
  // character below valid.
  if (text.size() < 2 || names.count(text[0]) == 0) return -1;
  int pitch = names.at(text[0]);
  size_t at = 1;
  if (text[at] == '#' || text[at] == 'b') {
    pitch += text[at] == '#' ? 1 : -1;
    ++at;
  }
  // Exactly one digit must remain, so octaves run from 0 to 9 and trailing text is malformed.
  if (at + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return -1;
  // F#5 gives 12 * (5 + 1) + 6 = 78. The pitch is not wrapped as in ParseChord, so Cb4 is 59, the
  // B just below C4. The lowest result is 11, for Cb0, so no valid name collides with the -1 for
  // failure.
  return 12 * (text[at] - '0' + 1) + pitch;
}

// A step pattern: '.' rest, '-' holds the previous hit a step longer, any other allowed
// symbol starts a hit; spaces and '|' only group the steps for the reader.
std::vector<Hit> ParsePattern(const std::string& text, const std::string& allowed,
                              const std::string& where, int& steps) {
  std::vector<Hit> hits;
  steps = 0;
  for (char c : text) {
    if (c == ' ' || c == '|') continue;
    if (c == '-') {
      // The last hit must end exactly at the current step. In "x-.-" the hit covers steps 0 and 1,
      // but the second '-' comes at index 3, after a rest, so it is reported as step 4. The test
      // relies on a new Hit starting with a length of one step.
      if (hits.empty() || hits.back().step + hits.back().length != steps) {
        throw ManifestError(where + ": '-' must follow a hit or another '-' (step " +
                            std::to_string(steps + 1) + ")");
      }
      ++hits.back().length;
    } else if (c != '.') {
      if (allowed.find(c) == std::string::npos) {
        throw ManifestError(where + ": symbol '" + std::string(1, c) + "' at step " +
                            std::to_string(steps + 1) + " is not one of \"" + allowed + ".-\"");
      }
      Hit hit;
      hit.step = steps;
      // An upper-case X is stored as x plus the accent flag, so later code has one symbol for both
      // strengths.
      hit.symbol = c == 'X' ? 'x' : c;
      hit.accent = c == 'X';
      hits.push_back(hit);
    }
    // Rests, holds and hits each take one step; the grouping characters skipped at the top of the
    // loop take none.
    ++steps;
  }
  // A pattern of rests alone is accepted and yields no hits. Zero steps must not get through,
  // because ParseMusic divides by the count.
  if (steps == 0) throw ManifestError(where + ": the pattern is empty");
  return hits;
}

// Melody bars: "E5:4 G5:2 r:2" - note (or r for a rest) and its length in steps.
std::vector<Hit> ParseMelody(const std::vector<const nlohmann::json*>& bars, const std::string& where,
                             int& steps) {
  std::vector<Hit> hits;
  // Steps run on across all bars, so hit positions count from the start of the melody. The lengths
  // of single bars are not checked, only the total, in ParseMusic.
  steps = 0;
  for (size_t b = 0; b < bars.size(); ++b) {
    const std::string barName = where + "[" + std::to_string(b) + "]";
    if (!bars[b]->is_string()) throw ManifestError(barName + ": expected a text of notes");
    std::stringstream tokens(bars[b]->get<std::string>());
    std::string token;
    while (tokens >> token) {
      const size_t colon = token.find(':');
      // Without a colon this takes the whole token, and the length stays 0, which is rejected
      // below.
      const std::string name = token.substr(0, colon);
      int length = 0;
      if (colon != std::string::npos) {
        const std::string count = token.substr(colon + 1);
        // At most three digits are accepted, which keeps std::stoi within range. "E5:1000" and
        // "E5:-4" therefore count as length 0 and fail.
        if (count.empty() || count.size() > 3 ||
            count.find_first_not_of("0123456789") != std::string::npos) {
          length = 0;
        } else {
          length = std::stoi(count);
        }
      }
      // A rest and a malformed name both give -1, so the test below looks at the name again to
      // tell them apart.
      const int midi = name == "r" ? -1 : ParseNoteName(name);
      if (length <= 0 || (name != "r" && midi < 0)) {
        throw ManifestError(barName + ": \"" + token +
                            "\" is not NOTE:STEPS (such as E5:4, F#4:2 or r:2 for a rest)");
      }
      // A rest only moves the position: "E5:4 r:2 G5:2" gives hits at steps 0 and 6 and a total of
      // 8.
      if (midi >= 0) {
        Hit hit;
        hit.step = steps;
        hit.length = length;
        hit.midi = midi;
        hits.push_back(hit);
      }
      steps += length;
    }
  }
  // As with patterns, a zero total would later be used as a divisor.
  if (steps == 0) throw ManifestError(where + ": the melody is empty");
  return hits;
}

}  // namespace

// Reads one oscillator with its modifiers. With `timed` set it is a voice of a sound effect with
// its own start and duration; otherwise it is a track's instrument, whose timing comes from the
// notes. The reader `f` is left open, so the caller can run its own checks and must call Finish.
Voice ParseVoice(FieldReader& f, uint64_t seed, bool timed) {
  Voice v;
  static const std::map<std::string, Voice::Wave> waves = {
      {"sine", Voice::Wave::Sine},         {"square", Voice::Wave::Square},
      {"saw", Voice::Wave::Saw},           {"triangle", Voice::Wave::Triangle},
      {"noise", Voice::Wave::Noise},       {"crackle", Voice::Wave::Crackle}};
  const std::string wave = f.RequireString("wave");
  auto it = waves.find(wave);
  if (it == waves.end()) {
    f.Fail("wave", "unknown wave \"" + wave + "\" (expected sine, square, saw, triangle, noise or crackle)");
  }
  v.wave = it->second;
  if (timed) {
    v.start = f.Number("start", 0.0f, 0.0f, kMaxSeconds);
    // Must be read before the frequency and filter curves, whose two-value sweeps are stretched
    // over this duration.
    v.duration = f.RequireNumber("duration", 0.001f, kMaxSeconds);
  }
  // Sweeps [from, to] span the voice's duration; an instrument's notes vary in length, so it
  // names the span of its sweeps itself.
  const float span = timed ? v.duration : f.Number("span", 0.2f, 0.001f, kMaxSeconds);
  // Only noise counts as unpitched; crackle needs a frequency like the tonal waves. An instrument
  // may leave it out here, and ParseMusic makes its own check for drums.
  const bool pitched = v.wave != Voice::Wave::Noise;
  if (f.Has("freq")) {
    v.frequency = ParseCurve(f, "freq", span, 0.1f, 22050.0f);
  } else if (timed && pitched) {
    f.Fail("freq", "missing");
  } else {
    f.Known("freq");
  }
  v.volume = f.Number("volume", 0.5f, 0.0f, 4.0f);
  v.duty = f.Number("duty", 0.5f, 0.05f, 0.95f);
  if (f.Has("env")) {
    FieldReader e = f.Object("env");
    v.envelope.attack = e.Number("attack", v.envelope.attack, 0.0f, kMaxSeconds);
    v.envelope.decay = e.Number("decay", v.envelope.decay, 0.0f, kMaxSeconds);
    v.envelope.sustain = e.Number("sustain", v.envelope.sustain, 0.0f, 1.0f);
    v.envelope.release = e.Number("release", v.envelope.release, 0.0f, kMaxSeconds);
    e.Finish();
  } else {
    f.Known("env");
  }
  if (f.Has("filter")) {
    FieldReader flt = f.Object("filter");
    FilterSpec filter;
    // A low-pass filter, also the choice when no type is given, leaves the type as FilterSpec
    // initialises it.
    const std::string type = flt.String("type", "lowpass");
    if (type == "highpass") {
      filter.type = FilterSpec::Type::HighPass;
    } else if (type == "bandpass") {
      filter.type = FilterSpec::Type::BandPass;
    } else if (type != "lowpass") {
      flt.Fail("type", "expected lowpass, highpass or bandpass");
    }
    // The cutoff sweep uses the same span as the frequency sweep, so both reach their end values
    // together.
    filter.cutoff = ParseCurve(flt, "cutoff", span, 20.0f, 22050.0f);
    filter.q = flt.Number("q", 0.707f, 0.1f, 30.0f);
    flt.Finish();
    v.filter = filter;
  } else {
    f.Known("filter");
  }
  if (f.Has("vibrato")) {
    FieldReader vib = f.Object("vibrato");
    v.vibratoRate = vib.RequireNumber("rate", 0.0f, 100.0f);
    v.vibratoDepth = vib.RequireNumber("depth", 0.0f, 24.0f);
    vib.Finish();
  } else {
    f.Known("vibrato");
  }
  v.drive = f.Number("drive", 0.0f, 0.0f, 20.0f);
  if (f.Has("arp")) {
    FieldReader arp = f.Object("arp");
    for (const nlohmann::json* n : arp.Array("notes")) {
      if (!n->is_number()) arp.Fail("notes", "expected semitone numbers");
      v.arpeggio.push_back(n->get<float>());
    }
    // Checked after the loop, so that an empty list and one that is too long share one message.
    if (v.arpeggio.empty() || v.arpeggio.size() > 64) arp.Fail("notes", "expected 1 to 64 notes");
    v.arpStep = arp.RequireNumber("step", 0.005f, 5.0f);
    arp.Finish();
  } else {
    f.Known("arp");
  }
  if (f.Has("repeat")) {
    FieldReader r = f.Object("repeat");
    v.repeat = r.Integer("count", 2, 1, 256);
    v.repeatInterval = r.RequireNumber("interval", 0.001f, 10.0f);
    v.repeatPitch = r.Number("pitch", 0.0f, -24.0f, 24.0f);
    v.repeatVolume = r.Number("volume", 1.0f, 0.0f, 2.0f);
    v.jitter = r.Number("jitter", 0.0f, 0.0f, 1.0f);
    r.Finish();
  } else {
    f.Known("repeat");
  }
  // The derived 64-bit seed is cut to 31 bits because Integer works with int. A seed in the
  // manifest replaces it, which allows one voice's randomness to be pinned or varied.
  v.seed = static_cast<uint64_t>(f.Integer("seed", static_cast<int>(seed & 0x7FFFFFFF), 0, 0x7FFFFFFF));
  return v;
}

SoundSpec ParseSound(FieldReader& entry, const std::string& path) {
  SoundSpec spec;
  spec.sampleRate = entry.Integer("sampleRate", 44100, 8000, 96000);
  const auto voices = entry.Array("voices");
  if (voices.empty()) entry.Fail("voices", "a sound needs at least one voice");
  for (size_t i = 0; i < voices.size(); ++i) {
    FieldReader f(*voices[i], "voices[" + std::to_string(i) + "]");
    // Adding the index gives the voices of one sound different default seeds, so two noise voices
    // do not start from the same one.
    spec.voices.push_back(ParseVoice(f, Random::SeedFrom(path) + i, true));
    f.Finish();
  }
  spec.echo = ParseEcho(entry);
  spec.peak = entry.Number("peak", 0.7f, 0.01f, 1.0f);
  spec.length = entry.Number("length", 0.0f, 0.0f, kMaxSeconds);
  spec.loop = entry.Bool("loop", false);
  // Length defaults to 0, so a looping sound has to state a positive one.
  if (spec.loop && spec.length <= 0.0f) entry.Fail("length", "a looping sound needs its loop length");
  return spec;
}

MusicSpec ParseMusic(FieldReader& entry, const std::string& path) {
  MusicSpec spec;
  spec.sampleRate = entry.Integer("sampleRate", 44100, 8000, 96000);
  spec.bpm = entry.RequireNumber("bpm", 20.0f, 400.0f);
  spec.beatsPerBar = entry.Integer("beatsPerBar", 4, 1, 16);
  spec.stepsPerBeat = entry.Integer("stepsPerBeat", 4, 1, 16);
  spec.bars = entry.Integer("bars", 8, 1, 256);
  // The timing fields are read before anything else because this limit, and the divisibility test
  // for each track below, need the total number of steps.
  if (spec.TotalSteps() * spec.StepSeconds() > 120.0f) entry.Fail("bars", "the loop is longer than 2 minutes");
  const auto chords = entry.Array("chords");
  if (chords.empty()) entry.Fail("chords", "expected at least one chord");
  for (size_t i = 0; i < chords.size(); ++i) {
    const std::string name = "chords[" + std::to_string(i) + "]";
    if (!chords[i]->is_string()) throw ManifestError(name + ": expected a chord name");
    spec.chords.push_back(ParseChord(chords[i]->get<std::string>(), name));
  }
  // Each kind is paired with the symbols its pattern may use besides '.' and '-'. Melody has none
  // because its notes go through ParseMelody instead.
  static const std::map<std::string, std::pair<Track::Kind, std::string>> kinds = {
      {"chord", {Track::Kind::Chord, "xX"}},
      {"arp", {Track::Kind::Arp, "0123456789"}},
      {"bass", {Track::Kind::Bass, "RFO0123456789"}},
      {"melody", {Track::Kind::Melody, ""}},
      {"drum", {Track::Kind::Drum, "xX"}}};
  const auto tracks = entry.Array("tracks");
  if (tracks.empty()) entry.Fail("tracks", "expected at least one track");
  for (size_t i = 0; i < tracks.size(); ++i) {
    const std::string where = "tracks[" + std::to_string(i) + "]";
    FieldReader f(*tracks[i], where);
    Track track;
    track.name = f.String("name", where);
    const std::string kind = f.RequireString("kind");
    auto it = kinds.find(kind);
    if (it == kinds.end()) f.Fail("kind", "unknown track kind \"" + kind + "\" (expected chord, arp, bass, melody or drum)");
    track.kind = it->second.first;
    // A bass track sits two octaves below the other kinds unless told otherwise.
    track.octave = f.Integer("octave", track.kind == Track::Kind::Bass ? 2 : 4, 0, 8);
    track.gate = f.Number("gate", 0.9f, 0.05f, 4.0f);
    FieldReader instrument = f.Object("instrument");
    // The factor 101 spaces the default seeds of the tracks apart.
    track.instrument = ParseVoice(instrument, Random::SeedFrom(path) + i * 101u, false);
    instrument.Finish();
    // ParseVoice lets any instrument omit its frequency. Drum patterns carry only hit marks and no
    // notes, so a drum that is not plain noise has to bring its own pitch.
    if (track.kind == Track::Kind::Drum && !instrument.Has("freq") && track.instrument.wave != Voice::Wave::Noise) {
      instrument.Fail("freq", "a pitched drum needs its frequency");
    }
    if (track.kind == Track::Kind::Melody) {
      track.hits = ParseMelody(f.Array("notes"), f.Name("notes"), track.patternSteps);
    } else {
      track.hits = ParsePattern(f.RequireString("pattern"), it->second.second, f.Name("pattern"),
                                track.patternSteps);
    }
    // Each track must repeat a whole number of times within the loop. In a loop of 128 steps a
    // pattern of 16 fits 8 times, while one of 48 leaves 32 steps over and is refused. The count
    // cannot be zero here, since both hit parsers reject that.
    if (spec.TotalSteps() % track.patternSteps != 0) {
      f.Fail(track.kind == Track::Kind::Melody ? "notes" : "pattern",
             std::to_string(track.patternSteps) + " steps do not divide the loop's " +
                 std::to_string(spec.TotalSteps()) + ", so the loop would not repeat seamlessly");
    }
    f.Finish();
    spec.tracks.push_back(std::move(track));
  }
  spec.echo = ParseEcho(entry);
  spec.peak = entry.Number("peak", 0.8f, 0.01f, 1.0f);
  // Vorbis quality runs from -0.1 to 1.0, hence the negative lower limit.
  spec.quality = entry.Number("quality", 0.4f, -0.1f, 1.0f);
  return spec;
}

}  // namespace assetgen
