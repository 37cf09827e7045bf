#pragma once
#include <filesystem>
#include <optional>

namespace dispeller {

/// The assets the build produced: "assets" beside the running program.
std::filesystem::path DefaultAssetsRoot();

/// The font every label uses: Fonts/NotoSansCJK-Regular.ttc under the assets, else the system's
/// Noto Sans CJK. None when neither exists.
std::optional<std::filesystem::path> FindFont(const std::filesystem::path& assetsRoot);

}  // namespace dispeller
