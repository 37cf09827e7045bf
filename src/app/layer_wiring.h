#pragma once

namespace dispeller {

/// Connects the layers: installs every static function hook through which a lower layer reaches
/// a higher one (the clock, scheduler and formulas reaching the battlefield and the run's
/// managers, the battlefield reaching the weapons, the in-game screen and the flow's chapter,
/// the weapons and bonus items reaching the in-game screen, the screens reaching the flow, the
/// battlefield and the services, the profile reaching the screens, the enhancements and the
/// weapons). Each hook finds its target when called (the
/// running level's hero, the open home screen, the services), so one installation at boot
/// serves every run. Then logs an error line for each hook still empty, or one line saying all
/// are connected. Calling it again installs the same hooks again.
void WireLayers();

/// Logs "层间钩子未连接：" + the hook's name as an error for every empty hook; returns how many.
int ReportEmptyHooks();

}  // namespace dispeller
