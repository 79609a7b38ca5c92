/*
 * Lets tests play the application for the windows they drive. The object installs itself as the
 * AppServices instance when it is made and withdraws when it goes, so the code under test reaches
 * it through AppServices::Instance(). Tests set the public fields to choose what the windows are
 * told, and read the counters to see what the windows asked for. The private state changes through
 * the setters, and a change of the inactive state is also passed to the window manager.
 */
#pragma once
// The application's services for tests of the game's windows: plain flags
// and values, installed while it lives. A change of the inactive state
// raises the pause-pending flag and sets the window manager's inactive
// flag, as the application's controller does.
#include <vector>

#include "engine/windows/window_manager.h"
#include "game/base/app_services.h"

class FakeAppServices : public AppServices {
 public:
  FakeAppServices() { AppServices::Install(this); }
  ~FakeAppServices() override {
    // Another fake may have been installed since; the slot is emptied only while it still holds
    // this object.
    if (AppServices::Instance() == this) AppServices::Install(nullptr);
  }
  // The installed instance is this object's address, so a copy would be a second set of services
  // that nobody reaches.
  FakeAppServices(const FakeAppServices&) = delete;
  FakeAppServices& operator=(const FakeAppServices&) = delete;

  void SetInactive(bool inactive) {
    // The comparison needs the old value, so it comes before the assignment. Setting the same
    // state again raises nothing, and returning to active raises the flag just as leaving does. It
    // stays up until SetPausePending(false).
    if (inactive != inactive_) pause_pending_ = true;
    inactive_ = inactive;
    // Passed on even when the state did not change; a test without a window manager skips it.
    if (TWindowManager* manager = GetWindowManager()) manager->SetInactive(inactive);
  }
  bool IsInactive() const override { return inactive_; }
  bool IsPausePending() const override { return pause_pending_; }
  void SetPausePending(bool pending) override { pause_pending_ = pending; }
  int GetCurrentSaveSlot() const override { return save_slot_; }
  void SetCurrentSaveSlot(int slot) override { save_slot_ = slot; }
  bool IsGameSaved() const override { return game_saved_; }
  void SetGameSaved(bool saved) override { game_saved_ = saved; }
  int GetGameMode() const override { return game_mode_; }
  bool IsFullScreen() const override { return full_screen_; }
  bool ToggleFullScreen() override {
    full_screen_ = !full_screen_;
    ++full_screen_toggles_;
    return true;
  }
  void ApplyUserVolumes() override { ++volume_applications_; }
  bool IsSoundOff() const override { return sound_off_; }
  int GetCurrentUser() override { return current_user_; }
  TString GetCurrentUserName() override { return GetUserName(current_user_); }
  TString GetUserName(int index) override {
    // The range is checked before the cast, since -1, the default current user, would become a
    // huge index. Such an index gives an empty name.
    return index >= 0 && index < static_cast<int>(user_names_.size()) ? user_names_[static_cast<size_t>(index)]
                                                                      : TString();
  }
  TPrefs* GetPrefs() override { return prefs_; }
  TQmHiscores* GetHiscores() override { return hiscores_; }

  int game_mode_ = 0;
  bool full_screen_ = false;
  bool sound_off_ = false;
  int full_screen_toggles_ = 0;
  int current_user_ = -1;
  std::vector<TString> user_names_;
  int volume_applications_ = 0;
  // Set by the test and not owned: nothing here deletes them.
  TPrefs* prefs_ = nullptr;
  TQmHiscores* hiscores_ = nullptr;

 private:
  bool inactive_ = false;
  bool pause_pending_ = false;
  int save_slot_ = 0;
  bool game_saved_ = false;
};
