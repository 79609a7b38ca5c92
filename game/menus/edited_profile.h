#pragma once
// What the two profile editors share: the profile shown, kept by uid and
// found again at each use (reloading the profiles replaces every Profile
// object), the reset of its career and the duplicate-name test.
#include <cstdint>
#include <string>

#include "engine/foundation/tstring.h"

class PlayerData;
class Profile;

class EditedProfile {
 public:
  // Null forgets.
  void Set(Profile* profile);
  void Forget() { Set(nullptr); }
  // Null when none is set or the manager no longer holds it.
  Profile* Get() const;
  PlayerData* Data() const;

 private:
  uint32_t uid_ = 0;
  bool set_ = false;
};

// The career counters back to a new profile's, the highest cash to the
// starting money.
void ResetCareerStats(PlayerData* data);
// Whether another profile than own (human or computer) has the name, or
// it is the profile lists' new-profile entry ("player.new"), letter case
// aside.
bool IsNameTakenByAnother(const std::string& name, const Profile* own);
// The name field's prompt ("enternameprompt"), read once for the rest of
// the program; a field still showing it holds no name.
const TString& NamePrompt();
