#pragma once
// Consistency checks of a game model, for the simulator and the tests:
// every district has at most one owner, an active player who lists it once
// in its objects and its ids; every piece in use is attached to one district
// and stands on the city grid inside it where its data says, and the grid
// holds nothing else; the railroads counted on the districts are the
// railroad pieces built; every card has one holder, who holds it; and the
// books of every player are sound (see MoneyLedger for the checks across a
// command).
#include <string>
#include <vector>

class GameModel;

// One line per broken rule; empty when the model is consistent. Money: no
// claim below 0, a claim owed to a player other than the debtor (or the
// bank), and no active player holding less than nothing (a debtor's balance
// is negative by his claim, so he holds his balance plus his claim).
std::vector<std::string> CheckGameInvariants(const GameModel& model);

// The checks above and, between two turns, no active player in debt: a debt
// is settled before the turn that made it goes on.
std::vector<std::string> CheckTurnEndInvariants(const GameModel& model);
