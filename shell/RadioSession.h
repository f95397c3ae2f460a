#pragma once
// The program's radio-link state and the services the link's windows use, brought up to
// date with the shell's settings before each radio command.
#include "link/ui/RadioCommands.h"
#include "shell/AppState.h"
#include "shell/RadioLink.h"

namespace velmo::shell {

// The link state of the run (made on first use) with the current port, object choice and
// Init.EXT switches.
RadioLink& radioLink(AppState& s);
// What the picture, radio-information and auto-test windows need.
RadioWindowsContext radioWindowsContext(AppState& s);

} // namespace velmo::shell
