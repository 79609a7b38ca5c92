#pragma once
// The records of the high-score client: score rows and tables (local and
// global), medals, remembered service accounts and score categories.
#include <vector>

#include "engine/foundation/tstring.h"

// A table never holds more rows than this, whether built by AddScore or
// read from the file.
inline constexpr int kMaxHiscoreRows = 500;

struct HiscoreEntry {
  int rank = 0;        // 1 for the best; equal scores share a rank
  int score = 0;
  TString name;        // the local user, or the name the service shows
  TString game_data;   // free text stored with the score
  TString server_data; // XML a submission carries inside its score document
  TString version;     // the "version" setting when the score was recorded
  bool anonymous = true;
  bool submitted = false;
  TString guid;        // 32 lower-case hexadecimal digits
};

// Rows ordered by score, highest first. The global table has no name.
struct HiscoreTable {
  TString name;
  std::vector<HiscoreEntry> rows;
};

// Per values of a medal: held once per user, or once per user and score type.
inline constexpr const char* kMedalPerGame = "game";
inline constexpr const char* kMedalPerType = "type";

struct HiscoreMedal {
  TString name;  // e.g. "brambleton_medal1"
  TString per;   // kMedalPerGame or kMedalPerType
  TString mode;  // the score type current when it was earned
  TString game_data;
  bool submitted = false;
};

using HiscoreMedalList = std::vector<HiscoreMedal>;

struct HiscoreAccount {
  TString player;  // the local user name, also its key
  TString account_name;
  TString password;
};

struct HiscoreCategory {
  TString table_id;  // sent back as "table" in score requests
  TString display_name;
};
