#pragma once
// Consistency checks of a game model between two turns, for the simulator
// and the whole-game tests: every district has at most one owner, an
// active player who lists it; every piece in use is attached to one
// district and stands on the city grid where its data says, and the grid
// holds nothing else; no card is held twice; no active player is in debt
// (debts are settled within the turn that made them).
#include <string>
#include <vector>

class GameModel;

// One line per broken rule; empty when the model is consistent.
std::vector<std::string> CheckGameInvariants(const GameModel& model);
