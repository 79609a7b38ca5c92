#pragma once
// AppServices: what the game's windows and menus ask of the application,
// which outlives every game: whether it is in the background and whether a
// change of that is still to be shown (the game screen fades its pause
// overlay in or out and then clears the flag), the save slot chosen in the
// menus and the just-saved notice, the high-score table shown, the display
// mode, the users with their volumes, the preference store and the
// high-score client.
//
// The application's controller installs itself once it exists and removes
// itself when it goes; tests install a fake. Main thread only.
#include "engine/foundation/tstring.h"

class TPrefs;
class TQmHiscores;

class AppServices {
 public:
  virtual ~AppServices() = default;

  virtual bool IsInactive() const = 0;
  virtual bool IsPausePending() const = 0;
  virtual void SetPausePending(bool pending) = 0;

  // The slot chosen in the load and save menus, 1 to 5; 0 before a choice.
  virtual int GetCurrentSaveSlot() const = 0;
  virtual void SetCurrentSaveSlot(int slot) = 0;
  // A game was just saved: the main menu says so once and clears it; the
  // game screen clears it when play goes on.
  virtual bool IsGameSaved() const = 0;
  virtual void SetGameSaved(bool saved) = 0;
  // The high-score table shown and written: 0 and 1 the game modes, 2 and 3
  // the medal tables.
  virtual int GetGameMode() const = 0;

  virtual bool IsFullScreen() const = 0;
  // Switches between full screen and a window and stores the choice; false
  // when the display refused.
  virtual bool ToggleFullScreen() = 0;
  // The current user's effect and music volumes and mute switch, applied to
  // the sound manager.
  virtual void ApplyUserVolumes() = 0;
  // This copy's mute switch as applied: another copy of the program sharing
  // the store may have stored the user's otherwise since.
  virtual bool IsSoundOff() const = 0;
  // -1 while there is none.
  virtual int GetCurrentUser() = 0;
  // Empty while unset.
  virtual TString GetCurrentUserName() = 0;
  virtual TString GetUserName(int index) = 0;

  // Null only between the application's end and a new start.
  virtual TPrefs* GetPrefs() = 0;
  virtual TQmHiscores* GetHiscores() = 0;

  // The installed services, or null.
  static AppServices* Instance();
  // Not owned; null removes them.
  static void Install(AppServices* services);
};
