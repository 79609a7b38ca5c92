#pragma once
// AppController: the application's one object for what outlives a game:
// the users and their options in the preference store "user:prefsdb.dat",
// the display mode, the sound volumes, the high-score client with its
// medals, and the flags the menus and the game screen share. The game
// reaches it as its AppServices, the high-score and submission windows as
// their HiscoreServices; Create installs both and Destroy removes them.
//
// Preferences: install-wide "curuser" (-1 none) and "fullscreen" (1); per
// user "name", "soundlevel" and "musiclevel" (0 to 1000, 750) and
// "soundoff" (0). With no current user the per-user values are the
// install-wide ones. Every write is committed at once.
//
// It binds 25 functions in the window script, which the menus call; they
// go with it (a call after Destroy is a script error).
//
// Main thread only.
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/online/hiscore_services.h"
#include "engine/script/script_bindings.h"
#include "game/base/app_services.h"

class TPrefs;
class TQmHiscores;
struct lua_State;

class AppController : public AppServices, public HiscoreServices {
 public:
  static constexpr int kDisplayWidth = 800;
  static constexpr int kDisplayHeight = 600;
  static constexpr int kGameModes = 4;
  // The slot the generic pop-up's title was laid out for.
  static constexpr int kGenericTitleWidth = 216;
  static constexpr int kQuitToMenuSound = 85;
  static constexpr const char* kMedalGameData = "12345";

  // Replaces any instance with a new one, installed as the AppServices.
  static AppController* Create();
  // Null before Create and after Destroy.
  static AppController* Instance();
  static void Destroy();

  ~AppController() override;
  AppController(const AppController&) = delete;
  AppController& operator=(const AppController&) = delete;

  // Stores the platform's full-screen state as "fullscreen".
  void SaveFullScreen();
  // 800 by 600, full screen when "fullscreen" is 1; then the volumes.
  void ApplyDisplayMode();
  // Raises the pause-pending flag when the state changes; the window
  // manager drops mouse buttons while inactive.
  void SetInactive(bool inactive);

  // AppServices.
  bool IsInactive() const override { return inactive_; }
  bool IsPausePending() const override { return pause_pending_; }
  void SetPausePending(bool pending) override { pause_pending_ = pending; }
  int GetCurrentSaveSlot() const override { return current_save_slot_; }
  void SetCurrentSaveSlot(int slot) override { current_save_slot_ = slot; }
  bool IsGameSaved() const override { return game_saved_; }
  void SetGameSaved(bool saved) override { game_saved_ = saved; }
  int GetGameMode() const override { return game_mode_; }
  bool IsFullScreen() const override;
  void ApplyUserVolumes() override;
  bool IsSoundOff() const override { return sound_off_; }
  int GetCurrentUser() override;
  TString GetCurrentUserName() override;
  TString GetUserName(int index) override;
  TPrefs* GetPrefs() override { return prefs_.get(); }
  TQmHiscores* GetHiscores() override { return hiscores_.get(); }

  // HiscoreServices (GetHiscores and GetGameMode above serve both).
  void SetGameMode(int mode) override { SetCurrentGameMode(mode); }
  TString GetUserPreference(const TString& key) override;
  void SetUserPreference(const TString& key, const TString& value) override;
  // Every score the game records is a net worth: money, as the results
  // screen writes it.
  TString FormatScore(int score) const override;

  // [Script functions], in the order they are bound.
  bool ToggleFullScreen() override;
  // Switches this copy's sound off or on and stores that as the user's.
  void ToggleSoundMute();
  void SetCurrentGameMode(int mode);
  int GetNumUsers();
  void CreateNewUser(const TString& name);
  void SetCurrentUser(int index);
  void ChangeCurrentUserName(const TString& name);
  void DeleteUser(int index);
  bool IsNameInUse(const TString& name);
  void QuitToMainMenu();
  // Arguments: score, then the two medal flags (true or a number not 0).
  // Answers false when the high-score file could not be written.
  int LogHighScore(lua_State* L);
  int NumMedalsToSubmit();
  int NumEarnedMedals();
  TString GetMedalName(int index);
  // -1 without a medal.
  int GetMedalType(int index);
  TString GetMedalGameMode(int index);
  TString GetMedalGameData(int index);
  TString GetQMGameModeName(int index);
  TString GetQMMedalName(int index);
  bool CanShowSplash() { return true; }
  int GetCurrentGameSlot();
  void AjustGenericPopupPosition();
  bool HasNoHumanProfiles();
  void SetGameSavedFlag(bool flag) { game_saved_ = flag; }
  bool IsInGame();

 private:
  AppController();
  void BindScriptFunctions();
  // A level of the user, read within 0..1000.
  int GetLevel(const char* key, int user);
  void SetMasterVolume(float volume);
  // False when the high-score file could not be written.
  bool LogScore(int score, bool medal1, bool medal2);

  int current_save_slot_ = 0;
  bool game_saved_ = false;
  bool inactive_ = false;
  bool pause_pending_ = false;
  bool sound_off_ = false;
  std::unique_ptr<TPrefs> prefs_;
  std::unique_ptr<TQmHiscores> hiscores_;
  int game_mode_ = 0;
  TScriptBindings bindings_;
};
