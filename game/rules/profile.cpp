/*
 * Builds a Player on the record's own player data, created if absent, and reads the uid there.
 */
#include "game/rules/profile.h"

#include "game/rules/player.h"
#include "gen_src/PlayerProfilesData.pb.h"

Profile::Profile(PlayerProfilesData_Profile* record)
    : player_(std::make_unique<Player>(record->mutable_player_data())), record_(record) {}

Profile::~Profile() = default;

uint32_t Profile::GetUid() const { return record_->player_data().uid(); }
