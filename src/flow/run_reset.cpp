/*
 * Ends a run by telling each manager, in a fixed order, to drop its own run state. Some are asked
 * with HasInstance first, so that the reset does not create them; the others are reached through a
 * pointer that may be null.
 */
#include "flow/run_reset.h"

#include "battlefield/gaming_data_manager.h"
#include "battlefield/my_scene_manager.h"
#include "battlefield/player_property.h"
#include "frame/active_manager.h"
#include "frame/time_manager.h"
#include "frame/update_manager.h"
#include "profile/statistics.h"
#include "progression/bonus.h"
#include "view/ui_manager.h"
#include "weapons/equipment_manager.h"

namespace dispeller {

void ResetRunState(RunFigures figures) {
  // Views first: their teardown may still read the managers below.
  if (UIManager::HasInstance()) UIManager::Instance().DestroyAllView();
  if (EquipmentManager::HasInstance()) EquipmentManager::Instance().OnGameEnd();
  if (Bonus::HasInstance()) Bonus::Instance().OnGameEnd();
  if (PlayerProperty::HasInstance()) PlayerProperty::Instance().OnGameEnd();
  if (GamingDataManager::HasInstance()) GamingDataManager::Instance().OnGameEnd();
  if (TimeManager::HasInstance()) TimeManager::Instance().OnGameEnd();
  // At the end of a played run this is called from inside a callback UpdateManager itself runs,
  // since GameDirector queues the teardown there.
  if (UpdateManager* registry = UpdateManager::Instance()) registry->OnGameEnd();
  if (ActiveManager* scheduler = ActiveManager::Instance()) scheduler->OnGameEnd();
  // Has to precede the OnGameEnd below, which clears the figures being saved.
  if (figures == RunFigures::Save) Statistics::SavePlayer();
  Statistics::OnGameEnd();
  if (MySceneManager* scene = MySceneManager::Instance()) scene->OnGameEnd();
}

}  // namespace dispeller
