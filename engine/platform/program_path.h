#pragma once
// Where the running program lies. Both names come from the resolved path of
// the executable, so starting it through a symbolic link or a relative path
// gives the same answers (the single-instance lock is named from them).
#include <string>

// The real path of the executable (/proc/self/exe resolved); empty when the
// system cannot tell.
std::string ProgramPath();

// The folder of ProgramPath(), ending in "/"; empty when unknown.
std::string ProgramFolder();
