/*
 * Wraps one advert function in a hook and stores a copy of it in the static callback of three
 * views, so they can request adverts without knowing the service. Uninstalling empties the same
 * three callbacks.
 */
#include "ui/rewarded_advert_hooks.h"

#include "frame/easy_logger.h"
#include "ui/chapter_end_view.h"
#include "ui/open_chest_view.h"
#include "ui/select_skill_view.h"

namespace dispeller {

void InstallRewardedAdverts(RewardedAdvertShow show) {
  // Captures show by value, because the stored hooks outlive this call.
  auto hook = [show](const std::string& placement, std::function<void()> reward) {
    if (!show) {
      EasyLogger::LogError("激励广告无法播放：没有广告服务 " + placement);
      return;
    }
    // The player stays where they were: the view's buttons come back and nothing is granted.
    if (!show(placement, std::move(reward)))
      EasyLogger::LogError("激励广告没有播放，奖励未发放：" + placement);
  };
  ChapterEndView::ShowRewardedAdvert = hook;
  SelectSkillView::ShowRewardedAdvert = hook;
  OpenChestView::ShowRewardedAdvert = hook;
}

void UninstallRewardedAdverts() {
  ChapterEndView::ShowRewardedAdvert = nullptr;
  SelectSkillView::ShowRewardedAdvert = nullptr;
  OpenChestView::ShowRewardedAdvert = nullptr;
}

}  // namespace dispeller
