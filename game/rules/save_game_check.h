#pragma once
// Checks a parsed saved game before a model is built over it, so that a
// damaged or hand-edited file is refused instead of crashing or corrupting
// the game: players, districts, pieces, deck and every id and index that
// the model follows.
#include <string>

class GameModelData;

// True when the message can be loaded; otherwise false with the reason.
bool CheckSavedGame(const GameModelData& data, std::string* error);
