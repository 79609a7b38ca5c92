#pragma once
// A career's totals grown by what was played since a starting point: a
// game's seat since its career start, or another copy of the program's
// play since the profiles file was last read; and a career started again.
#include "gen_src/PlayerData.pb.h"

// Adds now − start of each counter to total (a counter that went down adds
// nothing, and a total stops at the counter's limit rather than wrapping);
// the cash record is now's when now set it since start and it beats
// total's.
void AddCareerGains(PlayerData::PersistentStats* total, const PlayerData::PersistentStats& now,
                    const PlayerData::PersistentStats& start);

// The career as a new profile's (counters 0, the cash record the starting
// money) with a new reset mark, which tells copies of the program merging
// the profiles that this was a reset and not a fall.
void ResetCareer(PlayerData::PersistentStats* stats);
