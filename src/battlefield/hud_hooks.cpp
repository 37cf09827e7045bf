/*
 * Gives storage to five static callback slots that start out empty; `Installed` is true once every
 * slot holds a callable, and `Clear` empties them all, after which it is false again.
 */
#include "battlefield/hud_hooks.h"

namespace dispeller {

std::function<void(float)> HudHooks::SetProgressBar;
std::function<void(float)> HudHooks::CreateBossIcon;
std::function<void()> HudHooks::ShowBossIncoming;
std::function<bool()> HudHooks::UpdateSkillItems;
std::function<void()> HudHooks::UpdateBonusItems;

bool HudHooks::Installed() {
  return SetProgressBar && CreateBossIcon && ShowBossIncoming && UpdateSkillItems &&
         UpdateBonusItems;
}

void HudHooks::Clear() {
  SetProgressBar = nullptr;
  CreateBossIcon = nullptr;
  ShowBossIncoming = nullptr;
  UpdateSkillItems = nullptr;
  UpdateBonusItems = nullptr;
}

}  // namespace dispeller
