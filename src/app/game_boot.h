#pragma once
#include "app/command_line.h"

namespace dispeller {

/// Registers every game component type with the template registry.
void RegisterGameComponents();
/// Starts the game's own content (the default start when no --scene is given).
void BootGame(const CommandLine& commandLine);
/// Set by the game when it wants the program to end (its quit button); the loop ends after the
/// current frame.
bool QuitRequested();
void RequestQuit();
/// Forgets a quit request (the process-wide reset).
void ClearQuitRequest();

}  // namespace dispeller
