#pragma once
// EngineMain: the engine's entry point. It reads the command line, builds
// the platform objects in a fixed order, publishes a few values to the
// game-state board, runs the game's main routine and tears everything down
// again in a fixed order when that routine returns. Every path, failures
// included, returns here after tearing down what exists: the engine never
// ends the process itself.
#include "engine/foundation/platform.h"
#include "engine/foundation/tstring.h"
#include "engine/startup/native_layer.h"
#include "engine/startup/platform_subsystems.h"

// The game's main routine, given the platform and the (possibly replaced)
// command line; its result is not used.
using TGameMainFunction = int (*)(TPlatform* platform, const TString& command_line);

// The status of the run: 0, also for a second start that asked the first to
// come to the front; -1 when "-wnd=" names no host socket or the main window
// cannot be made. skip_single_instance lets several copies run ("-wnd=" and
// "--multiple" raise it too).
int EngineMain(int argc, char** argv, TGameMainFunction game_main, bool skip_single_instance);

// The same over the given native layer and subsystems (tests, benchmarks).
int EngineMain(int argc, char** argv, TGameMainFunction game_main, bool skip_single_instance, TNativeLayer& native,
               TPlatformSubsystems& subsystems);
