#pragma once

namespace dispeller {

/// What happens to the run's figures (gold collected) when the run state is cleared.
enum class RunFigures {
  /// Added to the profile first: the end of a real run.
  Save,
  /// Dropped: a reset that is not the end of a played run.
  Discard,
};

/// Clears everything a run owns, in the teardown's order: every view destroyed, then the weapons,
/// passive items, hero statistics, run experience, game clock, update functions, scheduled
/// actions, run statistics and battlefield. Managers that were never made are left unmade. The
/// end of every run and every process-wide reset go through here, so nothing a run leaves behind
/// can be forgotten by one of them.
void ResetRunState(RunFigures figures);

}  // namespace dispeller
