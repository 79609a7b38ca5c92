/*
 * Edits one computer player's profile: name, favoured token, seven traits and four strategies,
 * with its statistics beside them. SetProfile hands over the profile and the mode, Show then fills
 * the controls from it, and script functions bound in the constructor bring the button presses
 * back. Traits, strategies and token are written to the profile as they are clicked, while the
 * name is written on accept. Accept, return and delete let go of the profile and go back to the
 * set-up menu. A read-only profile shows the same page with its editing controls hidden.
 */
#include "game/menus/computer_profile_menu.h"

#include <vector>

#include "engine/foundation/platform.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/ai/ai.h"
#include "game/base/colors.h"
#include "game/base/sound_bank.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/edited_profile.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/menu_root.h"
#include "game/menus/menu_summary.h"
#include "game/menus/setup_drop_downs.h"
#include "game/menus/strategy_drop_down.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Period of Update, roughly 60 calls a second.
constexpr int32_t kComputerProfileTickMs = 16;
constexpr int kChoiceLabelDx = 10;
constexpr int kChoiceLabelDy = 8;

// One trait: its bit in the AI's trait set, and the pattern for its three windows. "vengeful_%s"
// becomes "vengeful_btn" (the toggle), "vengeful_text" (the caption) and "vengeful_static" (the
// mark on a read-only page).
struct Trait {
  uint32_t bit;
  const char* format;
};
// Separate powers of two, so traits combine and toggle independently: vengeful and stingy together
// are 1 + 4 = 5.
constexpr Trait kTraitWindows[ComputerProfileMenu::kTraits] = {
    {1, "vengeful_%s"}, {2, "fairplayer_%s"}, {4, "stingy_%s"}, {8, "gambler_%s"},
    {16, "schemer_%s"}, {32, "bigshot_%s"},   {64, "eager_%s"},
};

// One strategy drop-down: the layout window around it and the text keys of its choices. A key's
// place in the list is the strategy value, so the first key stands for 0.
struct Combo {
  const char* window;
  const char* keys[StrategyDropDown::kChoices];
};
// Risk, planning permission, bargainer, expansion: AI::SetStrategies' order.
constexpr Combo kComboWindows[ComputerProfileMenu::kCombos] = {
    {"wealth_combo", {"strategytype.wm.01", "strategytype.wm.02", "strategytype.wm.03"}},
    {"planning_combo", {"strategytype.pp.01", "strategytype.pp.02", "strategytype.pp.03"}},
    {"bargainer_combo", {"strategytype.b.01", "strategytype.b.02", "strategytype.b.03"}},
    {"expansion_combo", {"strategytype.e.01", "strategytype.e.02", "strategytype.e.03"}},
};

constexpr const char* kCaptions[] = {"personality_text", "wealth_text", "planning_text", "bargainer_text",
                                     "expansion_text"};

PlayerProfileManager& EditorProfiles() { return KestraneGame::Instance()->GetProfiles(); }

TVec4 ColorOfBytes(int red, int green, int blue, int alpha) {
  float color[4];
  SetColorBytes(color, red, green, blue, alpha);
  return TVec4{color[0], color[1], color[2], color[3]};
}

}  // namespace

// The names are those the layout's script calls. Without a script state nothing is bound, and the
// page can still be shown.
ComputerProfileMenu::ComputerProfileMenu() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnComputerProfileBtnVengeful", this, &ComputerProfileMenu::OnVengeful);
    bindings_.Add(L, "OnComputerProfileBtnFairPlayer", this, &ComputerProfileMenu::OnFairPlayer);
    bindings_.Add(L, "OnComputerProfileBtnStingy", this, &ComputerProfileMenu::OnStingy);
    bindings_.Add(L, "OnComputerProfileBtnGambler", this, &ComputerProfileMenu::OnGambler);
    bindings_.Add(L, "OnComputerProfileBtnSchemer", this, &ComputerProfileMenu::OnSchemer);
    bindings_.Add(L, "OnComputerProfileBtnBigShot", this, &ComputerProfileMenu::OnBigShot);
    bindings_.Add(L, "OnComputerProfileBtnEager", this, &ComputerProfileMenu::OnEager);
    bindings_.Add(L, "OnComputerProfileBtnChooseToken", this, &ComputerProfileMenu::OnChooseToken);
    bindings_.Add(L, "OnComputerProfileBtnToken", this, &ComputerProfileMenu::OnToken);
    bindings_.Add(L, "OnWealthComboBtnEdit", this, &ComputerProfileMenu::OnWealthComboEdit);
    bindings_.Add(L, "OnPlanningComboBtnEdit", this, &ComputerProfileMenu::OnPlanningComboEdit);
    bindings_.Add(L, "OnBargainerComboBtnEdit", this, &ComputerProfileMenu::OnBargainerComboEdit);
    bindings_.Add(L, "OnExpansionComboBtnEdit", this, &ComputerProfileMenu::OnExpansionComboEdit);
    bindings_.Add(L, "OnStrategyComboBtnChoice", this, &ComputerProfileMenu::OnStrategyChoice);
    bindings_.Add(L, "OnComputerProfileBtnAccept", this, &ComputerProfileMenu::OnAccept);
    bindings_.Add(L, "OnComputerProfileBtnReturn", this, &ComputerProfileMenu::OnReturn);
    bindings_.Add(L, "OnComputerProfileBtnDelete", this, &ComputerProfileMenu::OnDelete);
    bindings_.Add(L, "OnComputerProfileBtnReset", this, &ComputerProfileMenu::OnReset);
    bindings_.Add(L, "ComputerCheckNameDuplicated", this, &ComputerProfileMenu::IsNameDuplicated);
  }
}

// The bindings point at this object, so they go before any member is destroyed.
ComputerProfileMenu::~ComputerProfileMenu() { bindings_.RemoveAll(); }

TWindow* ComputerProfileMenu::Create() { return new ComputerProfileMenu(); }

void ComputerProfileMenu::Init(TWindowStyle* style) {
  TWindow::Init(style);
  StartAnimation(kComputerProfileTickMs, true, true, false);
}

// Finds the four drop-downs, gives them their texts and leaves the page hidden until Show. A
// drop-down the layout lacks stays null in combos_, which is why later uses test each entry.
void ComputerProfileMenu::PostInit(TWindowStyle* style) {
  for (int i = 0; i < kCombos; ++i) {
    TWindow* combo = FindChild(kComboWindows[i].window, -1);
    combos_[i] = combo ? FindTyped<StrategyDropDown>(combo, "StrategyDropDown") : nullptr;
    if (!combos_[i]) continue;
    std::vector<std::string> texts;
    // Copied into a std::string at once, because the TString that LocalText returns ends with this
    // statement.
    for (const char* key : kComboWindows[i].keys) texts.emplace_back(LocalText(key).CStr());
    combos_[i]->SetChoices(texts);
    // The layout counts its choice windows from 1, whereas strategy values count from 0.
    for (int choice = 1; choice <= StrategyDropDown::kChoices; ++choice) {
      TWindow* button = combos_[i]->FindChild(TString::Format("choice%d_text", choice), -1);
      TWindow* label = button ? button->FindChild("label", -1) : nullptr;
      // The shift is added to the present position, a label at (4, 2) moving to (14, 10); running
      // this a second time would move it again.
      if (label) label->SetPosition(label->GetRect().left + kChoiceLabelDx, label->GetRect().top + kChoiceLabelDy);
    }
  }
  CloseStrategyDropDowns(nullptr);
  Hide();
  TWindow::PostInit(style);
}

// Must come before Show, which reads both the profile and the mode.
void ComputerProfileMenu::SetProfile(Profile* profile, int mode) {
  profile_.Set(profile);
  mode_ = mode;
}

Profile* ComputerProfileMenu::GetProfile() const { return profile_.Get(); }

// Null when there is no profile, the profile has no player, or the player's AI is of another
// class; callers test for it.
AI* ComputerProfileMenu::ProfileAI() const {
  Profile* profile = GetProfile();
  return profile && profile->GetPlayer() ? dynamic_cast<AI*>(profile->GetPlayer()->GetAI()) : nullptr;
}

// A page without a profile counts as read-only, so the handlers that ask this first change
// nothing.
bool ComputerProfileMenu::IsEditable() const {
  PlayerData* data = profile_.Data();
  return data && data->is_mutable();
}

// The prompt shown in an empty field is not a name: it gives an empty string, as does a missing
// field.
std::string ComputerProfileMenu::TypedName() {
  auto* field = menus::MenuChild<TCustomTextEdit>(this, "profile_name");
  const TString text = field ? field->GetLabel() : TString();
  return text == NamePrompt() ? std::string() : std::string(text.CStr());
}

// Fills the page from the profile set before. Controls are loaded first, then ApplyEditability
// decides which of them are visible, and the drop-down panels are closed last.
void ComputerProfileMenu::Show() {
  MenuWindow::Show();
  unsaved_said_ = false;
  ShowProfileProblem(this, OpeningProfileNotice(GetProfile()));
  PlayerData* data = profile_.Data();
  AI* ai = ProfileAI();
  const bool is_new = mode_ == kNewProfile;
  if (auto* field = menus::MenuChild<TCustomTextEdit>(this, "profile_name")) {
    field->SetLabel(is_new ? NamePrompt() : TString(data ? data->name().c_str() : ""));
    field->SetInitialCleared(!is_new);
    // Typing goes to the name at once, and its caret shows it.
    if (TWindowManager* manager = GetWindowManager()) manager->SetFocus(field);
  }
  for (const Trait& trait : kTraitWindows) {
    TButton* button = menus::MenuChild<TButton>(this, TString::Format(trait.format, "btn"));
    // Without an AI the toggles are switched off, so no state of the profile shown before remains.
    if (button) button->SetToggleState(ai && ai->HasTrait(trait.bit));
  }
  if (ai) {
    // Same order as kComboWindows, since index i links a strategy to its drop-down.
    const int strategies[kCombos] = {ai->RiskStrategy(), ai->PlanningPermissionStrategy(), ai->BargainerStrategy(),
                                     ai->ExpansionStrategy()};
    for (int i = 0; i < kCombos; ++i) {
      if (combos_[i]) combos_[i]->SetChoice(strategies[i]);
    }
  }
  int token = data ? static_cast<int>(data->favorite_mover_type()) : 0;
  if (is_new) {
    TPlatform* platform = TPlatform::Instance();
    // The remainder keeps the token in 0 to kTokens - 1; without a platform it is 0. It is stored
    // right away, so a user who never opens the token list still saves the token whose icon is
    // shown.
    token = static_cast<int>((platform ? platform->Random() : 0u) % menus::kTokens);
    if (data) data->set_favorite_mover_type(static_cast<PlayerData::MoverType>(token));
  }
  ShowTokenIcon(token);
  // Set before ApplyEditability, which may hide the delete button again for a read-only profile;
  // the other way round it would reappear.
  menus::SetShown(menus::AnyMenuChild(this, "delete_btn"), !is_new);
  menus::SetShown(menus::AnyMenuChild(this, "reset_btn"), !is_new);
  ApplyEditability();
  ShowStatistics();
  CloseStrategyDropDowns(nullptr);
}

// A token without a letter falls back to the icon of token 0, so the picture name is complete for
// a bad stored value too.
void ComputerProfileMenu::ShowTokenIcon(int token) {
  const char letter = menus::TokenLetter(token);
  menus::SetPicture(menus::MenuChild<TImage>(this, "mover_icon"),
                    TString::Format("menu/ico_lplayericon_%c", letter ? letter : menus::TokenLetter(0)));
}

// Switches the page between editing and reading. Captions change colour, toggles give way to
// static marks, and accept and cancel give way to return. Visibility of cancel_btn matters beyond
// its looks: Update takes it as the sign that the page is being edited.
void ComputerProfileMenu::ApplyEditability() {
  const bool editable = IsEditable();
  const TVec4 color = editable ? ColorOfBytes(51, 63, 59, 255) : ColorOfBytes(87, 97, 94, 255);
  menus::SetShown(menus::AnyMenuChild(this, "readonly_cache"), !editable);
  AI* ai = ProfileAI();
  for (const char* caption : kCaptions) {
    if (TText* text = FindTyped<TText>(this, caption)) text->SetColor(color);
  }
  for (const Trait& trait : kTraitWindows) {
    if (TText* text = FindTyped<TText>(this, TString::Format(trait.format, "text"))) text->SetColor(color);
    menus::SetShown(menus::AnyMenuChild(this, TString::Format(trait.format, "btn")), editable);
    // A read-only page marks just the traits the AI has; an editable one shows toggles instead.
    menus::SetShown(menus::AnyMenuChild(this, TString::Format(trait.format, "static")),
                    !editable && ai && ai->HasTrait(trait.bit));
  }
  for (const Combo& combo : kComboWindows) {
    TWindow* window = menus::AnyMenuChild(this, combo.window);
    if (!window) continue;
    if (TText* selected = FindTyped<TText>(window, "selected_text")) selected->SetColor(color);
    menus::SetShown(window->FindChild("combo_arrow", -1), editable);
    menus::SetShown(window->FindChild("combo_arrow_disabled", -1), !editable);
  }
  menus::SetShown(menus::AnyMenuChild(this, "accept_btn"), editable);
  menus::SetShown(menus::AnyMenuChild(this, "cancel_btn"), editable);
  menus::SetShown(menus::AnyMenuChild(this, "return_btn"), !editable);
  // Update stops early once cancel_btn is hidden, so accept_static would otherwise keep the state
  // of an earlier edit. The delete button is left alone when editable, as Show has already decided
  // it by mode.
  if (!editable) {
    menus::SetShown(menus::AnyMenuChild(this, "accept_static"), false);
    menus::SetShown(menus::AnyMenuChild(this, "delete_btn"), false);
  }
}

// Builds one text of seven lines, such as "label: 3", and puts it in a single window. The last
// line has no line break. Without data the former text stays.
void ComputerProfileMenu::ShowStatistics() {
  PlayerData* data = profile_.Data();
  if (!data) return;
  const PlayerData::PersistentStats& stats = data->persistent_stats();
  auto count_line = [](const char* label, uint32_t value) {
    return TString::Format("%s: %u\n", LocalText(label).CStr(), value);
  };
  auto text_line = [](const char* label, const std::string& value, const char* end) {
    return TString::Format("%s: %s%s", LocalText(label).CStr(), value.c_str(), end);
  };
  const TString text = count_line("profilestats.wins", stats.wins()) + count_line("profilestats.losses", stats.losses()) +
                       count_line("profilestats.ties", stats.ties()) +
                       count_line("profilestats.gamesplayed", stats.games_played()) +
                       text_line("profilestats.timeplayed", FormatPlayTime(stats.time_played()), "\n") +
                       text_line("profilestats.highestcash", FormatMoney(static_cast<int32_t>(stats.highest_cash())), "\n") +
                       text_line("profilestats.totalsalary", FormatMoney(static_cast<int32_t>(stats.total_salary())), "");
  menus::SetText(menus::MenuChild<TText>(this, "profile_stats"), text);
}

// Swaps the accept button with its static picture as the name is typed, by polling the field
// rather than by an event. Hidden or read-only pages are left untouched.
bool ComputerProfileMenu::Update() {
  if (!IsShown()) return true;
  TWindow* cancel = FindChild("cancel_btn", -1);
  if (!cancel || !cancel->IsShown()) return true;
  // Every tick: looked up without a trace, the handlers report a missing one.
  auto* field = FindTyped<TCustomTextEdit>(this, "profile_name");
  const bool named = field && !field->GetLabel().IsEmpty() && field->GetLabel() != NamePrompt();
  menus::SetShown(FindChild("accept_btn", -1), named);
  menus::SetShown(FindChild("accept_static", -1), !named);
  return true;
}

// A press that reaches this window closes the token list.
bool ComputerProfileMenu::OnMouseDown(TPoint point) {
  (void)point;
  menus::SetShown(FindTyped<AvatarSelectionDropDown>(this, "favored_token_popup"), false);
  return false;
}

// Closes the panels except the given one; null closes them all.
void ComputerProfileMenu::CloseStrategyDropDowns(StrategyDropDown* except) {
  for (StrategyDropDown* combo : combos_) {
    if (combo && combo != except) combo->ShowPanel(false);
  }
}

// Flips the bit in the AI itself, at the click and not on accept. The button's own state is not
// set here.
void ComputerProfileMenu::OnTrait(uint32_t bit) {
  AI* ai = ProfileAI();
  if (ai && IsEditable()) ai->ToggleTraits(bit);
}

void ComputerProfileMenu::OnChooseToken() {
  if (TWindow* popup = FindChild("favored_token_popup", -1)) menus::SetShown(popup, !popup->IsShown());
}

void ComputerProfileMenu::OnToken(int token) {
  TWindow* popup = FindChild("favored_token_popup", -1);
  // Checked before the list closes, so an unknown token changes nothing and leaves it open.
  if (!popup || !menus::TokenLetter(token)) return;
  popup->Hide();
  if (PlayerData* data = profile_.Data()) data->set_favorite_mover_type(static_cast<PlayerData::MoverType>(token));
  ShowTokenIcon(token);
}

// The number indexes combos_ unchecked and must lie in 0 to kCombos - 1.
void ComputerProfileMenu::OnComboEdit(int combo) {
  StrategyDropDown* drop_down = combos_[combo];
  if (!drop_down) return;
  // The pressed drop-down is spared here so the next line can still see whether it was open: a
  // second press closes it. Closing it too would make each press open it again.
  CloseStrategyDropDowns(drop_down);
  drop_down->ShowPanel(!drop_down->IsPanelShown());
  // The choice buttons share one script function that passes just the choice, so the drop-down it
  // belongs to is remembered here.
  open_combo_ = drop_down;
}

// Takes a choice from 0 to kChoices - 1 for the drop-down opened last. The panels close even if
// the choice is then refused.
void ComputerProfileMenu::OnStrategyChoice(int choice) {
  CloseStrategyDropDowns(nullptr);
  AI* ai = ProfileAI();
  if (!open_combo_ || choice < 0 || choice >= StrategyDropDown::kChoices || !ai || !IsEditable()) return;
  open_combo_->SetChoice(choice);
  int strategies[kCombos];
  // SetStrategies takes the four values together, so the unchanged ones are read back from their
  // drop-downs. Picking 2 for planning while the others stand at 0, 1 and 0 sends (0, 2, 1, 0). A
  // missing drop-down sends 0.
  for (int i = 0; i < kCombos; ++i) strategies[i] = combos_[i] ? combos_[i]->GetChoice() : 0;
  ai->SetStrategies(strategies[0], strategies[1], strategies[2], strategies[3]);
}

void ComputerProfileMenu::BackToSetup() {
  MenuRoot* root = GetMenuRoot();
  SwitchTo(root ? root->GetSetupMenu() : nullptr);
}

void ComputerProfileMenu::OnAccept() {
  PlayerData* data = profile_.Data();
  const std::string name = TypedName();
  // The button hides while the name is empty, but a script may call this
  // at any time: the set-up finds profiles by name, which must be unique.
  if (!data || !IsEditable() || name.empty()) return;
  // Checked against the other profiles before anything is written; passing the own profile lets it
  // keep its present name.
  if (!SayNameProblem(this, name, GetProfile())) return;
  data->set_name(name);
  data->set_setup_name(name);
  // If saving fails the page stays open with the profile still held, so accept can be pressed
  // again.
  if (!SaveProfilesOrSayOnce(this, &unsaved_said_)) return;
  MenuRoot* root = GetMenuRoot();
  // The set-up menu is reached through the hand-over interface; a menu without it is simply not
  // told. A new profile passes its name on, an edited one passes an empty string.
  if (auto* setup = root ? dynamic_cast<ProfileHandOver*>(root->GetSetupMenu()) : nullptr) {
    setup->SetPendingProfileName(mode_ == kNewProfile ? name : std::string());
  }
  profile_.Forget();
  BackToSetup();
}

// Leaves without accepting. In new-profile mode the profile is removed whatever undo says;
// otherwise undo decides whether the edits are taken back or stay in memory unsaved by this
// method.
void ComputerProfileMenu::OnReturn(bool undo) {
  PlaySound(kReturnSound);
  if (mode_ == kNewProfile) {
    // Kept, a new profile would be saved later without a name.
    if (Profile* profile = GetProfile()) {
      EditorProfiles().RemoveProfile(profile);
      KestraneGame::Instance()->SaveProfiles();
    }
  } else if (undo) {
    // The edit goes; the other profiles stay, saved or not.
    profile_.Undo();
  }
  // Let go only now, since both branches above still need the profile.
  profile_.Forget();
  MenuRoot* root = GetMenuRoot();
  if (auto* setup = root ? dynamic_cast<ProfileHandOver*>(root->GetSetupMenu()) : nullptr) {
    setup->SetPendingProfileName(std::string());
  }
  BackToSetup();
}

void ComputerProfileMenu::OnDelete() {
  Profile* profile = GetProfile();
  // A read-only profile is kept and the page stays open. With no profile at all the method still
  // goes on and returns to the set-up.
  if (profile && !IsEditable()) return;
  if (profile) {
    EditorProfiles().RemoveProfile(profile);
    KestraneGame::Instance()->SaveProfiles();
    // Deleting a new, never accepted profile makes no sound here.
    if (mode_ == kExistingProfile) PlaySound(kDeletedSound);
  }
  profile_.Forget();
  MenuRoot* root = GetMenuRoot();
  if (auto* setup = root ? dynamic_cast<ProfileHandOver*>(root->GetSetupMenu()) : nullptr) setup->SetProfileDeleted(true);
  BackToSetup();
}

// Takes effect at once, without waiting for accept, and redraws the figures from the changed data.
void ComputerProfileMenu::OnReset() {
  PlayerData* data = profile_.Data();
  if (!data) return;
  ResetCareerStats(data);
  // Saved: an undo after it keeps the reset.
  KestraneGame::Instance()->SaveProfiles();
  profile_.Keep();
  ShowStatistics();
}

// Lets the layout's script test the text as it stands in the field, without changing anything. The
// profile's own name does not count as taken, and a missing field answers false.
bool ComputerProfileMenu::IsNameDuplicated() {
  auto* field = menus::MenuChild<TCustomTextEdit>(this, "profile_name");
  return field && IsNameTakenByAnother(field->GetLabel().CStr(), GetProfile());
}
