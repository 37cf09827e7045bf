#pragma once
#include <string>

#include "app/simulate/simulation_figures.h"

namespace dispeller {

/// One self-contained HTML page with the simulation's charts (survival curve, level, monsters
/// alive and hero health over time, gold per run, weapons taken and evolved) and its table,
/// drawn by `chartLibrary` (the Chart.js script text), inlined so the page opens offline.
std::string ReportPage(const SimulationFigures& figures, const std::string& table,
                       const std::string& chartLibrary);

}  // namespace dispeller
