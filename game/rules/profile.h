#pragma once
// One stored player: a view over a record of the profiles message. Its
// Player is built without a game model and owns the profile's computer
// player or advisor.
#include <cstdint>
#include <memory>

class PlayerProfilesData_Profile;
class Player;

class Profile {
 public:
  // record is owned by the manager's message, never by the profile.
  explicit Profile(PlayerProfilesData_Profile* record);
  virtual ~Profile();

  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  Player* GetPlayer() const { return player_.get(); }
  PlayerProfilesData_Profile* GetRecord() const { return record_; }
  uint32_t GetUid() const;

 private:
  std::unique_ptr<Player> player_;
  PlayerProfilesData_Profile* record_;
};
