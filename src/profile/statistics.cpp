/*
 * Holds the figures of one run and moves them on when it ends. UpdateData fills the record from
 * the installed readers, SavePlayer adds its gold to the profile, and OnGameEnd destroys it.
 * SavePlayer has to come before OnGameEnd, since Instance would otherwise create a fresh record
 * with 0 gold.
 */
#include "profile/statistics.h"

#include <memory>

#include "profile/player.h"

namespace dispeller {
namespace {

std::unique_ptr<Statistics>& Current() {
  static std::unique_ptr<Statistics> current;
  return current;
}
Statistics::FigureSources& Sources() {
  static Statistics::FigureSources sources;
  return sources;
}

}  // namespace

Statistics& Statistics::Instance() {
  if (!Current()) Current() = std::make_unique<Statistics>();
  return *Current();
}

void Statistics::SetFigureSources(FigureSources sources) { Sources() = std::move(sources); }

bool Statistics::SourcesInstalled() {
  const FigureSources& sources = Sources();
  return sources.gameTime && sources.timeText && sources.heroLevel;
}

void Statistics::UpdateData() {
  Statistics& record = Instance();
  const FigureSources& sources = Sources();
  if (sources.gameTime) record.SurvivalTime = sources.gameTime();
  // Formats the time stored just above, so text and number agree.
  if (sources.timeText) record.SurvivalTimeStr = sources.timeText(record.SurvivalTime);
  if (sources.heroLevel) record.EndLevel = sources.heroLevel();
}

// Each call pays the full amount again, as Gold is not cleared.
void Statistics::SavePlayer() { Player::Instance().AddGold(Instance().Gold); }

void Statistics::OnGameEnd() { Current().reset(); }

}  // namespace dispeller
