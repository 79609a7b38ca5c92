#pragma once
// All stored players, held in memory as one PlayerProfilesData message and
// kept in the profiles file ("PROFILES", with its text dump beside it).
//
// The file is the players' career: a save writes a temporary file and
// renames it into place, and a file that cannot be read as profiles is
// set aside under another name before anything can replace it, so a damaged
// file is never silently overwritten by an empty list.
//
// Copies of the program may share the file. A save therefore reads it again
// under a lock on its folder and merges it by uid with what this copy holds
// (see Save), and a new profile's uid comes after every uid the file holds.
// Each new file carries a mark of its own, so that a copy finds out when
// the file it read was replaced (set aside as damaged, or deleted) by
// another's.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class GameModel;
class PlayerProfilesData;
class PlayerProfilesData_Profile;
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
  // Reads the file again and takes in what another copy of the program
  // changed since this manager last read or wrote it, profile by uid:
  // their new profiles join, a profile deleted by either copy stays
  // deleted, theirs changed replace those unchanged here, and where both
  // changed one it is merged field by field: an edit (name, token, traits)
  // made by one copy only stays, where both edited a field this copy's
  // stays (this save is the later), and the other's play is added to the
  // career, or, where either reset the career, only the play saved after
  // the reset. A file that replaced the one this manager read (another
  // mark) holds none of its profiles: its profiles join as others', and
  // this manager's stay, each under its uid unless the file's has it
  // (then a new one). Profiles of this run only are not written. Then
  // writes the binary message to path and its text form to path + ".txt",
  // each through a temporary file renamed into place; a text form that
  // cannot be written is only logged. False, leaving the previous file
  // whole, when the file cannot be written or the lock cannot be had, and
  // refused for a file that exists but cannot be read (a damaged one is
  // set aside first, as Load does).
  bool Save(const std::string& path, std::string* error = nullptr);

  // A new profile with the next uid, after every uid this manager, the file
  // it loaded and the saved games (see SetHighestUidElsewhere) hold (the
  // file then keeps that uid as its last, so that another copy of the
  // program never hands it out again). A new file started where profiles
  // were before (its uids gone with it) begins after a random leap: a copy
  // still holding that file's profiles keeps their uids. When the file
  // cannot keep it (its folder is locked past the wait, or it cannot be
  // read or written), the profile lasts for this run only (IsRunOnly): a
  // uid of its own that no file holds, and no save writes it. kProfileHuman
  // gets an advisor, kProfileComputer a computer player with no traits yet
  // (the caller sets them); any other kind neither.
  Profile* AddProfile(int kind);
  // The profile takes the record's content (its uid stays), with a player
  // built anew; the old Profile object goes. The new one, or nullptr for a
  // profile the manager does not hold.
  Profile* ReplaceRecord(Profile* profile, const PlayerProfilesData_Profile& record);
  // Removes the profile and its record; the last record takes its place in
  // the file. Nothing for a profile the manager does not hold.
  void RemoveProfile(Profile* profile);

  // Whether the profile lasts for this run only (see AddProfile).
  bool IsRunOnly(const Profile& profile) const;
  // Run-only uids are drawn at and above this, far from those files hand
  // out.
  static constexpr uint32_t kFirstRunOnlyUid = 0x80000000u;

  // highest finds the highest uid kept outside the profiles file (the
  // seats of saved games; run-only uids aside), which AddProfile then never
  // hands out again, even when the profiles file that gave it is gone.
  void SetHighestUidElsewhere(std::function<uint32_t()> highest) { highest_elsewhere_ = std::move(highest); }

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
  // The file that exists but could be neither read nor set aside, which no
  // save replaces; empty when there is none.
  const std::string& GetUnreadablePath() const { return protected_path_; }

 private:
  enum class Stored { kMissing, kRead, kUnreadable, kDamaged };
  // The file's message, names as typed, into *stored when kRead.
  static Stored ReadStored(const std::string& path, PlayerProfilesData* stored, std::string* reason);
  PlayerProfilesData* EnsureData();
  // Renames a damaged file to the first free "<path>.corrupt[.n]" name.
  bool SetAside(const std::string& path, std::string* error);
  // The uid after highest, after every uid the loaded file now holds and
  // after the uids kept elsewhere, which the file then keeps as its last;
  // a run-only uid when the file cannot.
  uint32_t TakeUid(uint32_t highest);
  // Whether profiles may have existed before, whose uids a new file would
  // no longer show: this manager held a file or profiles, set one aside,
  // or highest (uids kept elsewhere among them) is not 0.
  bool MayFollowLostProfiles(uint32_t highest) const;
  // The highest uid the message has handed out, this run's run-only ones
  // aside.
  uint32_t HighestStoredUid(const PlayerProfilesData& data) const;
  // Takes in another copy's changes from the file's message, and its mark
  // (see Save).
  void MergeStored(const std::string& path, const PlayerProfilesData& stored);
  // Remembers the records as the file now holds them.
  void RememberStored(const PlayerProfilesData& stored);

  std::unique_ptr<PlayerProfilesData> data_;
  std::vector<std::unique_ptr<Profile>> profiles_;
  std::string set_aside_path_;
  // A file Load or Save found but could neither read nor move away: saving
  // over it would lose it.
  std::string protected_path_;
  // The file Load last read (whether or not it was there), consulted for
  // new uids; empty before any Load.
  std::string path_;
  // The mark of the file this manager last read or wrote (0: a file from
  // before marks); none while it knows no file.
  std::optional<uint64_t> file_mark_;
  // A damaged file was set aside in this run: its profiles' uids are gone.
  bool set_aside_in_run_ = false;
  std::function<uint32_t()> highest_elsewhere_;
  // Each record's bytes by uid as the file held them when this manager last
  // read or wrote it: what neither side changed since.
  std::map<uint32_t, std::string> stored_;
  // The uids of the profiles of this run only, which no save writes.
  std::set<uint32_t> run_only_;
};

// A profiles file larger than this is not one (a few hundred bytes per
// profile).
inline constexpr std::uintmax_t kMaxProfilesFileBytes = 4 * 1024 * 1024;
