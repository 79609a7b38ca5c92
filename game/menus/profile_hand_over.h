#pragma once
// What the profile editors hand to the set-up screen, which implements it:
// the name of a profile just accepted (empty for an edited one) and that a
// profile was deleted; the set-up screen consumes both when it next shows.
// The editors find the set-up screen by name and ask for this interface.
#include <string>

class ProfileHandOver {
 public:
  virtual void SetPendingProfileName(const std::string& name) = 0;
  virtual void SetProfileDeleted(bool deleted) = 0;

 protected:
  ~ProfileHandOver() = default;
};
