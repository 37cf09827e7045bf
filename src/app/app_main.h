#pragma once

namespace dispeller {
/// The program: parses the command line, picks the backend, runs the game or a tool mode.
int AppMain(int argc, char** argv);
}  // namespace dispeller
