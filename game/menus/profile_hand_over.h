#pragma once
// What the profile editors hand to the set-up screen, which implements it:
// the name of a profile just accepted (empty for an edited one) and that a
// profile was deleted; the set-up screen consumes both when it next shows.
// The editors find the set-up screen by name and ask for this interface.
//
// ProfileEditor is the other way round: the set-up screen gives an editor
// the profile to show (mode 0: added for this visit, 1: stored) before it
// switches there.
#include <string>

class Profile;

class ProfileHandOver {
 public:
  virtual void SetPendingProfileName(const std::string& name) = 0;
  virtual void SetProfileDeleted(bool deleted) = 0;

 protected:
  ~ProfileHandOver() = default;
};

class ProfileEditor {
 public:
  static constexpr int kNewProfile = 0;
  static constexpr int kExistingProfile = 1;

  // Null clears.
  virtual void SetProfile(Profile* profile, int mode) = 0;

 protected:
  ~ProfileEditor() = default;
};
