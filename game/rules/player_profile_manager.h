#pragma once
// All stored players, held in memory as one PlayerProfilesData message and
// kept in the profiles file ("PROFILES", with its text dump beside it).
//
// The file is the players' career: a save writes a temporary file and
// renames it into place, and a file that cannot be read as profiles is
// set aside under another name before anything can replace it, so a damaged
// file is never silently overwritten by an empty list.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameModel;
class PlayerProfilesData;
class Profile;

enum ProfileKind : int {
  kProfileHuman = 0,     // with an advisor
  kProfileComputer = 1,  // with a computer player
};

class PlayerProfileManager {
 public:
  PlayerProfileManager();
  virtual ~PlayerProfileManager();

  PlayerProfileManager(const PlayerProfileManager&) = delete;
  PlayerProfileManager& operator=(const PlayerProfileManager&) = delete;

  // Replaces what the manager holds by the file's profiles. False, with an
  // empty manager, when the file is missing, unreadable or damaged (an
  // empty file among them: Save never writes one); a damaged file is
  // renamed aside (see GetSetAsidePath) and the reason is
  // written to error and the debug log.
  bool Load(const std::string& path, std::string* error = nullptr);
  // Writes the binary message to path and its text form to path + ".txt",
  // each through a temporary file renamed into place. False, leaving the
  // previous files whole, when a write fails, and refused for a file that
  // Load found but could not read or set aside.
  bool Save(const std::string& path, std::string* error = nullptr);

  // A new profile with the next uid: kProfileHuman gets an advisor,
  // kProfileComputer a computer player with no traits yet (the caller sets
  // them); any other kind neither.
  Profile* AddProfile(int kind);
  // Removes the profile and its record; the last record takes its place in
  // the file. Nothing for a profile the manager does not hold.
  void RemoveProfile(Profile* profile);

  // The first match in list order, or nullptr. Names compare byte for byte.
  Profile* FindByUid(uint32_t uid) const;
  Profile* FindByName(const std::string& name) const;
  Profile* FindBySetupName(const std::string& name) const;

  // Adds what every game player played since its career start (counters;
  // the cash record and achievements when higher or new) to the profile of
  // its uid, and makes now its career start, so that a save again or the
  // game's end after a save counts nothing twice; players without a profile
  // are skipped.
  void UpdateFromGame(GameModel* model);

  // Deletes every profile and the message; the manager is then empty
  // until Load.
  void Clear();

  PlayerProfilesData* GetData() const { return data_.get(); }
  const std::vector<std::unique_ptr<Profile>>& GetProfiles() const { return profiles_; }
  int CountProfiles() const { return static_cast<int>(profiles_.size()); }
  // Where the last Load put a damaged file; empty when it set none aside.
  const std::string& GetSetAsidePath() const { return set_aside_path_; }

 private:
  PlayerProfilesData* EnsureData();
  // Renames a damaged file to the first free "<path>.corrupt[.n]" name.
  bool SetAside(const std::string& path, std::string* error);

  std::unique_ptr<PlayerProfilesData> data_;
  std::vector<std::unique_ptr<Profile>> profiles_;
  std::string set_aside_path_;
  // A file Load found but could neither read nor move away: saving over it
  // would lose it.
  std::string protected_path_;
};

// A profiles file larger than this is not one (a few hundred bytes per
// profile).
inline constexpr std::uintmax_t kMaxProfilesFileBytes = 4 * 1024 * 1024;
