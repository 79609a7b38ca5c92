#pragma once
// What the two profile editors share: the profile shown, kept by uid and
// found again at each use (a save may replace Profile objects) with what
// it was before the edit, the reset of its career, the duplicate-name test and the line
// that tells why Accept did not go on.
#include <cstdint>
#include <string>

#include "engine/foundation/tstring.h"

class PlayerData;
class Profile;
class TWindow;

class EditedProfile {
 public:
  // Null forgets. The profile as it is now is what Undo goes back to.
  void Set(Profile* profile);
  void Forget() { Set(nullptr); }
  // Null when none is set or the manager no longer holds it.
  Profile* Get() const;
  PlayerData* Data() const;
  // The profile as it is now is what Undo goes back to (after a save).
  void Keep();
  // The profile goes back to what Set or Keep saw; the other profiles stay
  // as they are (some may exist in this run only).
  void Undo();

 private:
  uint32_t uid_ = 0;
  bool set_ = false;
  std::string kept_;  // the record's bytes
};

// The career counters back to a new profile's, the highest cash to the
// starting money; marked as a reset, so that the play another copy of the
// program merges in later does not bring the old career back.
void ResetCareerStats(PlayerData* data);
// Whether another profile than own (human or computer) has the name, or
// it is the profile lists' new-profile entry ("player.new"), letter case
// aside. Own's present name is no clash, even where another has it too.
bool IsNameTakenByAnother(const std::string& name, const Profile* own);
// An editor's problem line ("profile_problem") says the text, or hides
// for an empty one.
void ShowProfileProblem(TWindow* editor, const TString& text);
// What the problem line says as an editor opens: that the profile lasts for
// this run only (its uid could not be recorded in the profiles file), or
// nothing.
TString OpeningProfileNotice(const Profile* profile);
// Accept's name check: the problem line says why the name cannot be own's
// (the new-profile entry's name or another profile's), or hides; true
// when it can.
bool SayNameProblem(TWindow* editor, const std::string& name, const Profile* own);
// Accept's save: the profiles are saved. When they cannot be, the problem
// line says so the first time (*said remembers it) and the answer is
// false, so that Accept stays; Accept again goes on with a profile that
// lasts until the program ends.
bool SaveProfilesOrSayOnce(TWindow* editor, bool* said);
// The name field's prompt ("enternameprompt"), read once for the rest of
// the program; a field still showing it holds no name.
const TString& NamePrompt();
