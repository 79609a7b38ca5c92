#include "game/base/shown_name.h"

#include "engine/render/markup.h"
#include "game/rules/player.h"

TString ShownName(const Player& player) { return EscapeMarkup(TString(player.GetName().c_str())); }

TString ShownUpperName(const Player& player) { return EscapeMarkup(TString(player.GetUpperCaseName().c_str())); }
