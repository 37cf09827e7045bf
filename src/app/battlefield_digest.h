#pragma once
#include <cstdint>
#include <string>

namespace dispeller {

/// A fingerprint of the play on the battlefield at this moment: the hero's anchored position and
/// hit points, the number of live monsters and each one's anchored position in spawn order.
/// Values are hashed at 1/1000 of a map unit (FNV-1a, 64 bits), so two runs that play alike give
/// equal digests and any change to where things are or how hurt the hero is shows. 0 values
/// stand for what does not exist (no battlefield, no hero).
uint64_t BattlefieldDigest();

/// The digest as 16 lower-case hex digits.
std::string DigestText(uint64_t digest);

}  // namespace dispeller
