#pragma once
// A player's name as the screens show it: plain text as typed, its "<" and
// "\" escaped so that it opens no tags. Pass it to the string table as a
// value, never as a label reference.
#include "engine/foundation/tstring.h"

class Player;

TString ShownName(const Player& player);
// The name in capitals, as the turn banners show it.
TString ShownUpperName(const Player& player);
