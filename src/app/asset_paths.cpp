/*
 * Locates the assets folder and the label font, taking file errors as "not found".
 */
#include "app/asset_paths.h"

#include <system_error>

namespace dispeller {

namespace fs = std::filesystem;

fs::path DefaultAssetsRoot() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the working directory stands in.
  if (ec) return fs::current_path(ec) / "assets";
  return program.parent_path() / "assets";
}

std::optional<fs::path> FindFont(const fs::path& assetsRoot) {
  const fs::path candidates[] = {
      assetsRoot / "Fonts" / "NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
  };
  std::error_code ec;
  // Order decides: the assets' own font wins.
  for (const fs::path& candidate : candidates)
    if (fs::is_regular_file(candidate, ec)) return candidate;
  return std::nullopt;
}

}  // namespace dispeller
