#pragma once
// A career's totals grown by what was played since a starting point: a
// game's seat since its career start, or another copy of the program's
// play since the profiles file was last read.
#include "gen_src/PlayerData.pb.h"

// Adds now − start of each counter to total (a counter that went down adds
// nothing, and a total stops at the counter's limit rather than wrapping);
// the cash record is the higher one.
void AddCareerGains(PlayerData::PersistentStats* total, const PlayerData::PersistentStats& now,
                    const PlayerData::PersistentStats& start);
