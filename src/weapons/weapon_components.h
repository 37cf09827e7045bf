#pragma once

namespace dispeller {

/// Registers everything the weapons put into templates and the roster's slot makers: the four
/// weapon families. Call once at start-up with the game's other template components; calling
/// it again re-registers the same entries.
void RegisterWeaponComponents();

}  // namespace dispeller
