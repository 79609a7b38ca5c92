#pragma once
// PlayerProfileMenu ("PlayerProfileMenu", instance "playerprofilemenu"):
// edits one human profile (name, favourite token, statistics with a reset,
// achievements); a new profile gets a short tutorial text instead of the
// statistics. The set-up screen hands it the profile and the mode (0 new,
// 1 existing) and switches here; the editor goes back to the set-up
// screen, or to the main menu when no human profile is left.
//
// The profile is kept by uid and found again at each use: reloading the
// profiles ("PROFILES") replaces every Profile object. A new profile that
// is left other than by accept is removed, so no nameless profile is ever
// saved. Accept refuses an empty name, the prompt and another profile's
// name (letter case aside), and says why on the problem line; so it says
// once that the profiles could not be saved (Accept again goes on).
//
// Children: "Panel_0"/"Panel_1", "<mode>_profile_name" (TCustomTextEdit),
// "<mode>_accept_btn", "0_token_btn_1".."6", "favored_token_popup",
// "mover_icon", "icon_ach1".."20", the seven "profile_stats_*" texts,
// "profile_tutorial" and "profile_problem".
#include <cstdint>
#include <string>

#include "engine/script/script_bindings.h"
#include "game/menus/edited_profile.h"
#include "game/menus/menu_window.h"
#include "game/menus/profile_hand_over.h"
#include "game/rules/player.h"

class Profile;
class PlayerData;
class TCustomTextEdit;

class PlayerProfileMenu : public MenuWindow, public ProfileEditor {
 public:
  static constexpr int kOkSound = 85;
  static constexpr int kCancelSound = 79;
  static constexpr int kDeletedSound = 80;

  PlayerProfileMenu();
  ~PlayerProfileMenu() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "PlayerProfileMenu"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || MenuWindow::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;
  // The accept button shows while the name field holds a name.
  bool Update() override;
  // Closes the token drop-down; never consumes the press.
  bool OnMouseDown(TPoint point) override;
  void Show() override;

  // Set by the set-up screen before it switches here; null clears.
  void SetProfile(Profile* profile, int mode) override;
  // The profile edited, found by its uid; null when none or gone.
  Profile* GetProfile() const;
  int GetMode() const { return mode_; }

  // [Script functions]
  void OnAccept();
  void OnCancel();
  void OnToken(int token, bool hide_drop_down);
  void OnChooseToken();
  void OnReset();
  void OnDelete();
  bool IsNameDuplicated();

 private:
  TCustomTextEdit* NameField();
  std::string TypedName();
  void SetTokenIcon(int token);
  void RefreshAchievements();
  void RefreshStats();
  // The profiles file was damaged and set aside, and the profile being
  // made is the only one: the tutorial says where the old file was kept.
  bool IsFirstAfterDamagedProfiles();
  // The set-up screen when a human profile remains, else the main menu.
  void LeaveToSetupOrMain();

  EditedProfile profile_;
  int mode_ = kNewProfile;
  // Accept has said that the profiles could not be saved.
  bool unsaved_said_ = false;
  TScriptBindings bindings_;
};

