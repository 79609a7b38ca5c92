#pragma once
// SetupMenu ("SetupMenu", instance "setupmenu"): the new-game set-up. Four
// player rows (rows are numbered 1 to 4 everywhere), each human, computer or
// empty, with the profile that plays it (shown by "player%d_profile_name")
// and its token 0..5; the game length and the advice choice. "start" shows
// while at least two rows play, each shows a stored profile of its kind and
// no two rows share a token.
//
// The set-up lives in the controller's game model and in slot 0: Show
// restores it from there (or sets the defaults), ApplyToGame writes the
// rows back and saves slot 0. The profile editors report back through
// ProfileHandOver (a profile accepted or deleted for pendingRow).
//
// Script numbers are checked before they index anything: a call with a row,
// type, entry, column or length outside its range does nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/script/script_bindings.h"
#include "game/menus/menu_window.h"
#include "game/menus/profile_hand_over.h"

class Profile;
class ProfileSelectionDropDown;
class TTexture;

class SetupMenu : public MenuWindow, public ProfileHandOver {
 public:
  static constexpr int kRows = 4;
  static constexpr int kEntries = 6;
  static constexpr int kHuman = 0;
  static constexpr int kComputer = 1;
  static constexpr int kNone = 2;
  // The rules' least number of players: a game of one ends at once.
  static constexpr int kMinPlayers = 2;
  // One game-length step, and the longest length whose timer fits 32 bits.
  static constexpr uint32_t kLengthStepMs = 1800000;
  static constexpr int kMaxGameLength = 1193;
  static constexpr int kReturnSound = 79;
  static constexpr int kViewSound = 85;

  SetupMenu();
  ~SetupMenu() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "SetupMenu"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || MenuWindow::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;
  // Validity and the start button, the scroll buttons.
  bool Update() override;
  // Closes every drop-down; never consumes the press.
  bool OnMouseDown(TPoint point) override;
  // Restores the last set-up from slot 0, or the defaults.
  void Show() override;

  // ProfileHandOver.
  void SetPendingProfileName(const std::string& name) override { pending_profile_name_ = name; }
  void SetProfileDeleted(bool deleted) override { profile_deleted_ = deleted; }

  // [Script functions]
  void OnReturnToMenu();
  void OnChoosePlayerType(int row, int type);
  void OnChooseProfile(int row);
  void OnViewProfile(int row);
  void OnChooseAvatar(int row);
  void OnSetAvatar(int row, int column);
  void OnSetProfile(int row, int entry);
  void OnSetGameLength(int length);
  void OnAdvice(bool on);
  void OnLeave();
  // True when the set-up is valid and slot 0 holds it; the script then
  // opens the game screen.
  bool OnStartGame();
  void OnScrollProfile(int row, int delta);
  void OnNewProfile(int row);

  // [Operations shared with the drop-downs and the editors]
  // Hides the drop-downs of every row but that one; -1 closes all.
  void CloseDropDowns(int row);
  void SetRowType(int row, int type);
  // The row plays the profile of that setup name (the first one of it).
  void SetRowProfileName(int row, const std::string& name);
  // The row plays that very profile, though another may share its name.
  void SetRowProfile(int row, const Profile* profile);
  // The profile the row plays: the one chosen while it keeps the row's
  // setup name, else the first of that setup name; null for none.
  Profile* GetRowProfile(int row);
  bool IsProfileInOtherRow(const Profile* profile, int row);
  // The first token from that one (wrapping 5 to 0) that no other shown
  // row holds; a token outside 0..5 counts as 0.
  void AssignToken(int row, int first_token);
  void RefreshTokens();
  void RefreshProfileChoosers();
  void UpdatePlayer4Panel();
  // Writes the rows into the controller's game model and saves slot 0.
  void ApplyToGame();
  // The set-up rule of the start button: at least kMinPlayers rows play,
  // each shows a stored profile of its kind, no two share a token.
  bool IsSetupValid();
  // Why the set-up may not start (a string-table label), or null.
  const char* GetStartRefusal();
  // The rows that are not empty.
  int CountPlayerRows() const;

  int GetRowType(int row) const { return IsRow(row) ? row_types_[row - 1] : kNone; }
  int GetRowToken(int row) const { return IsRow(row) ? row_tokens_[row - 1] : 0; }
  std::string GetRowProfileName(int row);
  bool IsAdviceOn() const { return advice_on_; }
  int GetPendingRow() const { return pending_row_; }
  ProfileSelectionDropDown* GetProfileChooser(int row);

  static bool IsRow(int row) { return row >= 1 && row <= kRows; }

 private:
  // The profile of the uid while it has that setup name, else the first
  // of that setup name: two profiles may share one.
  static Profile* FindProfile(uint32_t uid, const std::string& setup_name);
  void RestoreFromSlot();
  // Restores the row from the loaded game; true when its profile has gone
  // and the row must take another.
  bool RestoreRow(int row);
  void SetDefaults();
  // Turns the type button on and sets the row's type; a missing button
  // falls back as the restore rules say.
  void TurnOnType(int row, int type);
  void TurnOn(const char* format, int value);
  void TurnOn(const char* name);
  // The first entry of the row's list that names a profile and shows.
  void TakeFirstEntry(int row);
  // The row takes the profile the list entry shows.
  void TakeEntry(int row, int entry);
  void TakeReplacementProfile(int row);
  void ReassignFromProfile(int row, const Profile* profile);
  void ShowRowProfileName(int row);
  void HideAvatarChooser(int row);
  void HideProfileChooser(int row);
  void OpenProfileEditor(Profile* profile, bool existing);
  bool HasHumanProfileInTwoRows();

  std::array<int, kRows> row_types_{kNone, kNone, kNone, kNone};
  std::array<int, kRows> row_tokens_{1, 2, 3, 4};
  // The rows' profile choices and the profiles the list entries name, as
  // stored: the windows show them escaped, two profiles of one name told
  // apart. The uids say which of two profiles of one name (0: the first).
  // new_entry_: the list's new-profile entry, -1 for none.
  std::array<std::string, kRows> row_names_;
  std::array<uint32_t, kRows> row_uids_{};
  std::array<std::array<std::string, kEntries>, kRows> entry_names_;
  std::array<std::array<uint32_t, kEntries>, kRows> entry_uids_{};
  std::array<int, kRows> new_entry_{-1, -1, -1, -1};
  std::array<std::shared_ptr<TTexture>, 3> entry_images_;
  std::array<std::shared_ptr<TTexture>, 3> new_profile_images_;
  bool advice_on_ = false;
  int pending_row_ = 0;
  bool profile_deleted_ = false;
  std::string pending_profile_name_;
  TScriptBindings bindings_;
};

// The set-up screen of the menu tree built last, or null.
SetupMenu* CurrentSetupMenu();
