/*
 * Turns the command line into one run: a parse error ends with status 2, a help request with 0,
 * and otherwise the simulation or the app runner takes over the options and supplies the exit
 * status.
 */
#include "app/app_main.h"

#include <iostream>
#include <variant>

#include "app/app_runner.h"
#include "app/command_line.h"
#include "app/simulate/simulation_runner.h"

namespace dispeller {

int AppMain(int argc, char** argv) {
  CommandLineResult parsed = ParseCommandLine(argc, argv);
  if (const auto* error = std::get_if<CommandLineError>(&parsed)) {
    std::cerr << "dispeller: " << error->message << "\nRun dispeller --help for the options.\n";
    return 2;
  }
  CommandLine commandLine = std::get<CommandLine>(std::move(parsed));
  if (commandLine.help) {
    std::cout << UsageText();
    return 0;
  }
  if (commandLine.simulate) return SimulationRunner(std::move(commandLine)).Run();
  return AppRunner(std::move(commandLine)).Run();
}

}  // namespace dispeller
