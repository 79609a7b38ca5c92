#pragma once
// Names read from a file anyone can edit (a saved game, the profiles file),
// made what a name field could have given: valid UTF-8 (a broken sequence
// becomes U+FFFD) of at most as many characters as the field takes.
#include <cstddef>
#include <string>
#include <string_view>

class PlayerData;

inline constexpr size_t kMaxNameCharacters = 16;

std::string NameAsTyped(std::string_view name);
// The player's name and set-up name.
void KeepNamesAsTyped(PlayerData* player);
