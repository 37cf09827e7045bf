#pragma once
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/device/temp_folder.h"

namespace testing_support {

/// A copy of the built assets, inside `folder`, whose hero has a million hit points, so an
/// unattended run survives the horde for a whole chapter. Everything but the data tables is
/// linked, not copied. Returns the new resource root (for `--assets`).
inline std::filesystem::path SturdyHeroAssets(const TempFolder& folder) {
  namespace fs = std::filesystem;
  const fs::path built = DISPELLER_ASSETS_DIR;
  const fs::path root = folder / "sturdy-assets";
  fs::create_directories(root);
  for (const auto& entry : fs::directory_iterator(built))
    if (entry.path().filename() != "Data")
      fs::create_directory_symlink(entry.path(), root / entry.path().filename());
  fs::copy(built / "Data", root / "Data", fs::copy_options::recursive);
  const fs::path table = root / "Data" / "charactor.csv";
  // The hero's row: key, name, then "MaxHp".
  std::string text =
      std::regex_replace(ReadFile(table), std::regex("(\ndispeller,[^,]*,)[0-9]+"), "$011000000");
  std::ofstream(table, std::ios::binary | std::ios::trunc) << text;
  return root;
}

}  // namespace testing_support
