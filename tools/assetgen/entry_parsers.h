#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "assetgen/field_reader.h"
#include "assetgen/ground_spec.h"
#include "assetgen/music_spec.h"
#include "assetgen/picture_spec.h"
#include "assetgen/sound_spec.h"

namespace assetgen {

/// Named lists of walk-cycle poses shared by the entries of one manifest file.
using FrameSets = std::map<std::string, nlohmann::json>;

// Readers for each kind of manifest entry. `entry` holds the entry's fields; each reader reads
// the fields of its kind (the caller has read "type" and "path") and throws ManifestError.
PictureSpec ParsePicture(FieldReader& entry, const std::string& path, const FrameSets& frameSets);
GroundSpec ParseGround(FieldReader& entry, const std::string& path);
SoundSpec ParseSound(FieldReader& entry, const std::string& path);
MusicSpec ParseMusic(FieldReader& entry, const std::string& path);

/// Throws ManifestError unless `path` is a safe relative resource path: plain characters, no
/// empty, "." or ".." parts; `withExtension` allows (and requires) a font file extension.
void CheckResourcePath(const std::string& path, bool withExtension);

/// A voice's fields. `timed`: whether start and duration belong to it (false for instruments,
/// whose notes the sequencer times).
Voice ParseVoice(FieldReader& fields, uint64_t seed, bool timed);

}  // namespace assetgen
