#pragma once
#include <filesystem>
#include <ostream>

namespace dispeller {

/// Builds every layout and template under `assetsRoot` (the screens under UI/, the battlefield's
/// Prefabs/ and skill/ templates and the root-level canvases) the way the game instantiates
/// them, and reports every content error the build logs: unknown components or fields,
/// malformed values, values out of range (a font size, a particle count, a texture's tiling),
/// references that resolve to nothing. Nothing runs a frame and no profile is touched.
///
/// Writes one line per problem to `report`, then a summary line. Returns 0 when every one
/// builds silently, 1 otherwise.
int RunLayoutCheck(const std::filesystem::path& assetsRoot, std::ostream& report);

}  // namespace dispeller
