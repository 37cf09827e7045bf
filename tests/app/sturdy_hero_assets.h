#pragma once
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "platform/device/temp_folder.h"

namespace testing_support {

/// A copy of the built assets, inside `folder`, whose hero has a million hit points, whose
/// starting weapon (the wipe, "1006") does no damage and whose first level takes a million
/// experience: an unattended run survives the horde for a whole chapter and is never held by a
/// level-up choice or a chest dropped by a kill. Everything but the data tables is linked,
/// not copied. Returns the new resource root (for `--assets`).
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
  const fs::path skills = root / "Data" / "skill.csv";
  // The wipe's row: seven cells, then "Damage".
  text = std::regex_replace(ReadFile(skills), std::regex("(\n1006,(?:[^,\n]*,){6})[0-9]+"), "$010");
  std::ofstream(skills, std::ios::binary | std::ios::trunc) << text;
  const fs::path configs = root / "Data" / "configs.csv";
  text = std::regex_replace(ReadFile(configs), std::regex("(\nLevelUpExp,)[0-9]+"), "$011000000");
  std::ofstream(configs, std::ios::binary | std::ios::trunc) << text;
  return root;
}

}  // namespace testing_support
