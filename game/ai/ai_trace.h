#pragma once
// The reasoning lines of the decision trees: every question and answer goes
// to the debug log at the AI level ("AI >> ").
#include "game/rules/debug_log.h"

inline void Trace(const char* line) { Log(kLogAI, "%s", line); }

// Writes "Yes" or "No" for the branch taken and hands the test back, so a
// tree reads as its questions: if (Answer(money > price)) ...
inline bool Answer(bool yes) {
  Trace(yes ? "Yes" : "No");
  return yes;
}
