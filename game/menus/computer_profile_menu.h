#pragma once
// ComputerProfileMenu ("ComputerProfileMenu", instance
// "computerprofilemenu"): edits one computer profile: name, favourite
// token, the seven personality traits, the four strategies and the career
// statistics. A profile that is not mutable shows read-only: its trait,
// strategy, accept and delete handlers refuse it (hot keys reach hidden
// buttons). Traits and strategies change only through the profile's AI,
// as for a game's computer players.
//
// The profile is kept by uid and found again at each use (undo reloads
// the profiles and replaces every Profile object); without it, or without
// its AI, the handlers do nothing. A new profile that is left other than by
// accept is removed, so no nameless profile is ever saved; accept refuses
// an empty name, the prompt and another profile's name (letter case aside)
// and says why on its line "profile_problem"; so it says once that the
// profiles could not be saved (accept again goes on). It always ends on
// the set-up screen, leaving word there (ProfileHandOver).
#include <cstdint>
#include <string>

#include "engine/script/script_bindings.h"
#include "game/menus/edited_profile.h"
#include "game/menus/menu_window.h"
#include "game/menus/profile_hand_over.h"

class AI;
class PlayerData;
class Profile;
class StrategyDropDown;

class ComputerProfileMenu : public MenuWindow, public ProfileEditor {
 public:
  static constexpr int kTraits = 7;
  static constexpr int kCombos = 4;
  static constexpr int kReturnSound = 79;
  static constexpr int kDeletedSound = 80;

  ComputerProfileMenu();
  ~ComputerProfileMenu() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "ComputerProfileMenu"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || MenuWindow::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;
  // The accept button shows while the name field holds a name.
  bool Update() override;
  // Closes the token pop-up; never consumes the press.
  bool OnMouseDown(TPoint point) override;
  void Show() override;

  void SetProfile(Profile* profile, int mode) override;
  Profile* GetProfile() const;

  // [Script functions]
  void OnVengeful() { OnTrait(1); }
  void OnFairPlayer() { OnTrait(2); }
  void OnStingy() { OnTrait(4); }
  void OnGambler() { OnTrait(8); }
  void OnSchemer() { OnTrait(16); }
  void OnBigShot() { OnTrait(32); }
  void OnEager() { OnTrait(64); }
  void OnWealthComboEdit() { OnComboEdit(0); }
  void OnPlanningComboEdit() { OnComboEdit(1); }
  void OnBargainerComboEdit() { OnComboEdit(2); }
  void OnExpansionComboEdit() { OnComboEdit(3); }
  void OnChooseToken();
  void OnToken(int token);
  void OnStrategyChoice(int choice);
  void OnAccept();
  void OnReturn(bool undo);
  void OnDelete();
  void OnReset();
  bool IsNameDuplicated();

  void CloseStrategyDropDowns(StrategyDropDown* except);
  void ShowTokenIcon(int token);
  void ApplyEditability();
  void ShowStatistics();

 private:
  void OnTrait(uint32_t bit);
  void OnComboEdit(int combo);
  AI* ProfileAI() const;
  bool IsEditable() const;
  std::string TypedName();
  void BackToSetup();

  StrategyDropDown* combos_[kCombos] = {};
  StrategyDropDown* open_combo_ = nullptr;
  EditedProfile profile_;
  int mode_ = kNewProfile;
  // Accept has said that the profiles could not be saved.
  bool unsaved_said_ = false;
  TScriptBindings bindings_;
};
