#pragma once
#include <filesystem>

namespace dispeller {

/// Writes every text label shown now (active, non-empty, on a canvas) to `file`, one JSON object
/// per line: {"path": "MainView/.../Text", "text": "开始游戏"}, topmost canvas last. Lets a
/// program run check what the player reads without looking at pixels. False when the file cannot
/// be written.
bool WriteShownLabels(const std::filesystem::path& file);

}  // namespace dispeller
