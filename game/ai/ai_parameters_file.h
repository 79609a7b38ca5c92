#pragma once
// A tuning table read from a script file of its own, in the format of the
// shipped scripts/aiparameters.lua (the file sets the global table
// AIParameters), for the simulator to play one tuning against another.
#include <string>

#include "game/ai/ai_parameters.h"

// False with a message in *error for a file that cannot be read or run, no
// AIParameters table, or a table that lacks one of the 44 keys or holds
// something else than a finite number: a partial table would play with the
// missing-key value and say nothing.
bool ReadAIParametersFile(const std::string& path, AIParameters* out, std::string* error);
