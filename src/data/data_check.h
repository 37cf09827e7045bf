#pragma once
#include <filesystem>
#include <ostream>

namespace dispeller {

/// Checks the balance tables under `assetsRoot`/Data against everything the program reads from
/// them: each table parses without an error line; every row key and column the readers ask for
/// is present; numbers parse; every weapon level string holds known tokens with integer
/// increments, seven levels of growth and no token twice in one level; the shield lasts less
/// than its cooldown at every level; the monster table holds every generate name the spawner
/// reaches in any chapter (walking tiers past the last walking row stay at it) and the lower
/// tiers used for experience; passive items link real, evolvable weapons.
///
/// Writes one line per problem to `report`, naming the table, the row and the column, then a
/// summary line. Returns 0 when the data is sound, 1 otherwise. Never throws on damaged files.
int RunDataCheck(const std::filesystem::path& assetsRoot, std::ostream& report);

}  // namespace dispeller
