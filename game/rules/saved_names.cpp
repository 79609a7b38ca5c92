/*
 * Passes names through ValidUtf8 with the length cap, rewriting only fields already present, so an
 * unset name stays unset.
 */
#include "game/rules/saved_names.h"

#include "engine/foundation/utf8.h"
#include "gen_src/PlayerData.pb.h"

std::string NameAsTyped(std::string_view name) { return ValidUtf8(name, kMaxNameCharacters); }

void KeepNamesAsTyped(PlayerData* player) {
  if (player->has_name()) player->set_name(NameAsTyped(player->name()));
  if (player->has_setup_name()) player->set_setup_name(NameAsTyped(player->setup_name()));
}
