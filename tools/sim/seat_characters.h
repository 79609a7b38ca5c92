#pragma once
// The simulator's character options: each computer seat's traits and its
// risk, planning-permission, bargainer and expansion strategies, given by
// name as one list per option ("--bargainer hard,average,hard,generous").
#include <map>
#include <string>
#include <vector>

#include "game/ai/simulated_game.h"

// The options that set a part of every seat's character.
bool IsCharacterOption(const std::string& option);

// Turns the character options given (option -> its list) into one character
// per seat. A list holds one entry for every seat or one entry for all of
// them; what no option sets stays at its default (no traits, NoRisk,
// Offensive, Generous, Horizontal). False with a message for an unknown
// name or a list of another length.
bool ParseSeatCharacters(const std::map<std::string, std::string>& options, int seat_count,
                         std::vector<SeatCharacter>* characters, std::string* error);

// The option lines of the usage text.
const char* CharacterOptionsUsage();
