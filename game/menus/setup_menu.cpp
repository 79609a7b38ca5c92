/*
 * Keeps the four player rows of a new game in arrays indexed by row - 1 and redraws the screen's
 * windows from them. Script calls, bound in the constructor, check their numbers, change a row and
 * then refresh what depends on it. RefreshProfileChoosers rebuilds the lists together with
 * entry_names_, entry_uids_ and new_entry_, which later list presses are read against, so it must
 * follow a change of row type, profile or scroll position. RefreshTokens does the same for the
 * token buttons. Update derives the start button, and the reason it is withheld, from the rows.
 */
#include "game/menus/setup_menu.h"

#include <algorithm>
#include <vector>

#include "engine/render/markup.h"
#include "engine/render/texture.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/shown_name.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/menu_root.h"
#include "game/menus/menu_summary.h"
#include "game/menus/setup_drop_downs.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr int32_t kSetupTickMs = 16;
constexpr int kEntryLabelShift = 10;
constexpr int kTokenColumns = 6;

// The row's windows that show only for a human or computer row.
constexpr const char* kSelectorWindows[] = {
    "player%d_static_profname", "btn_dropdown_%d",      "btn_profileselector_%d", "player%d_selector_arrow",
    "player%d_profile_name",    "player%d_changeprofile", "player%d_icon",        "player%d_viewprofile",
};

bool IsEntry(int entry) { return entry >= 0 && entry < SetupMenu::kEntries; }

// Looked up on first use and kept, as the lists and SetRowProfileName both need the same text.
const TString& NewProfileLabel() {
  static const TString label = LocalText("player.new");
  return label;
}

TString EntryName(int row, int entry) { return TString::Format("player%d_profile%d", row, entry); }

// A profile name as the screen shows it: as typed, opening no markup.
TString EscapedName(const std::string& name) { return EscapeMarkup(TString(name.c_str())); }

PlayerProfileManager& SetupMenuProfiles() { return KestraneGame::Instance()->GetProfiles(); }

// A profile without a player is of neither kind, which is why code working on a filtered list may
// use GetPlayer() without a null test.
bool IsOfKind(const Profile& profile, bool computer) {
  return profile.GetPlayer() && profile.GetPlayer()->IsComputer() == computer;
}

// The stored profiles of one kind in list order, with the names the lists
// show for them: two of one setup name are told apart.
struct ListedProfiles {
  // The two vectors run in step: names[i] is the label of profiles[i]. The pointers are borrowed
  // from the profile manager, so a list is built for immediate use and not kept.
  std::vector<const Profile*> profiles;
  std::vector<std::string> names;
};

// Collects the setup names of the whole kind before calling TellApart, since a name can be told
// apart only against the others. The result is matched by index, so it must have one name for each
// profile, in the same order.
ListedProfiles ListProfiles(bool computer) {
  ListedProfiles listed;
  std::vector<std::string> setup_names;
  for (const auto& profile : SetupMenuProfiles().GetProfiles()) {
    if (!IsOfKind(*profile, computer)) continue;
    listed.profiles.push_back(profile.get());
    setup_names.push_back(profile->GetPlayer()->GetData()->setup_name());
  }
  listed.names = TellApart(setup_names);
  return listed;
}

// Builds the full list again so that a row shows the same label as its drop-down. The profile is
// matched by address, and must have a player; one that is not in the list falls back to its plain
// setup name.
std::string ListedName(const Profile& profile) {
  const ListedProfiles listed = ListProfiles(profile.GetPlayer()->IsComputer());
  for (size_t i = 0; i < listed.profiles.size(); ++i) {
    if (listed.profiles[i] == &profile) return listed.names[i];
  }
  return profile.GetPlayer()->GetData()->setup_name();
}

// Layers are found by name, image0 to image2; a button without one of them still gets the others.
void SetEntryImages(TButton* button, const std::array<std::shared_ptr<TTexture>, 3>& images) {
  for (int layer = 0; layer < 3; ++layer) {
    if (TImage* image = FindTyped<TImage>(button, TString::Format("image%d", layer))) {
      image->SetImage(images[layer], 1.0f);
    }
  }
}

}  // namespace

SetupMenu* CurrentSetupMenu() {
  MenuRoot* root = MenuRoot::Current();
  MenuWindow* screen = root ? root->GetSetupMenu() : nullptr;
  // The kind is tested before the cast, because the root hands the screen out as a plain
  // MenuWindow.
  return screen && screen->IsKindOf(SetupMenu::GetFactory()) ? static_cast<SetupMenu*>(screen) : nullptr;
}

SetupMenu::SetupMenu() {
  // The bindings hold this window's pointer, so the destructor has to remove them, or a script
  // could call into a destroyed screen.
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnSetupReturnToMenu", this, &SetupMenu::OnReturnToMenu);
    bindings_.Add(L, "OnSetupChoosePlayerType", this, &SetupMenu::OnChoosePlayerType);
    bindings_.Add(L, "OnSetupChooseProfile", this, &SetupMenu::OnChooseProfile);
    bindings_.Add(L, "OnSetupViewProfile", this, &SetupMenu::OnViewProfile);
    bindings_.Add(L, "OnSetupChooseAvatar", this, &SetupMenu::OnChooseAvatar);
    bindings_.Add(L, "OnSetupSetAvatar", this, &SetupMenu::OnSetAvatar);
    bindings_.Add(L, "OnSetupSetProfile", this, &SetupMenu::OnSetProfile);
    bindings_.Add(L, "OnSetupSetGameLength", this, &SetupMenu::OnSetGameLength);
    bindings_.Add(L, "OnSetupAdvice", this, &SetupMenu::OnAdvice);
    bindings_.Add(L, "OnSetupLeave", this, &SetupMenu::OnLeave);
    bindings_.Add(L, "OnSetupStartGame", this, &SetupMenu::OnStartGame);
    bindings_.Add(L, "OnSetupScrollProfile", this, &SetupMenu::OnScrollProfile);
    bindings_.Add(L, "OnSetupNewProfile", this, &SetupMenu::OnNewProfile);
  }
  // Both image sets are fetched once here, because each refresh of the lists swaps them on the
  // buttons. An ordinary entry has no picture in layer 0 and the same one in layers 1 and 2.
  entry_images_ = {nullptr, TTexture::Get("menu/btn_profileselector_01", 0),
                   TTexture::Get("menu/btn_profileselector_01", 0)};
  for (int i = 0; i < 3; ++i) new_profile_images_[i] = TTexture::Get(TString::Format("menu/btn_newprofile_0%d", i + 1), 0);
}

SetupMenu::~SetupMenu() { bindings_.RemoveAll(); }

TWindow* SetupMenu::Create() { return new SetupMenu(); }

void SetupMenu::Init(TWindowStyle* style) {
  TWindow::Init(style);
  StartAnimation(kSetupTickMs, true, true, false);
}

void SetupMenu::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  Hide();
  for (int row = 1; row <= kRows; ++row) {
    for (int entry = 0; entry < kEntries; ++entry) {
      TWindow* button = FindChild(EntryName(row, entry), -1);
      TText* label = button ? FindTyped<TText>(button, "label") : nullptr;
      if (!label) continue;
      // The shift is relative to the label's present place, so it must be applied once per layout:
      // a second run would move the label another 10.
      label->SetPosition(label->GetRect().left + kEntryLabelShift, label->GetRect().top);
      if (label->GetLayout()) label->GetLayout()->SetFlags(kVAlignCenter);
    }
  }
}

// Null for a row outside 1 to 4 as well as for a layout without the list, so one null test covers
// both for the callers.
ProfileSelectionDropDown* SetupMenu::GetProfileChooser(int row) {
  return IsRow(row) ? FindTyped<ProfileSelectionDropDown>(this, TString::Format("profilechooser_%d", row))
                    : nullptr;
}

void SetupMenu::HideProfileChooser(int row) { menus::SetShown(GetProfileChooser(row), false); }

void SetupMenu::HideAvatarChooser(int row) {
  menus::SetShown(FindTyped<AvatarSelectionDropDown>(this, TString::Format("avatarchooser_%d", row)), false);
}

std::string SetupMenu::GetRowProfileName(int row) { return IsRow(row) ? row_names_[row - 1] : std::string(); }

// An empty name means no profile, whatever the uid. If uid 7 was chosen as "A" and that profile is
// now called "B", the uid no longer counts and the first profile called "A" is returned, or none.
Profile* SetupMenu::FindProfile(uint32_t uid, const std::string& setup_name) {
  if (setup_name.empty()) return nullptr;
  Profile* chosen = uid != 0 ? SetupMenuProfiles().FindByUid(uid) : nullptr;
  if (chosen && chosen->GetPlayer() && chosen->GetPlayer()->GetData()->setup_name() == setup_name) return chosen;
  return SetupMenuProfiles().FindBySetupName(setup_name);
}

Profile* SetupMenu::GetRowProfile(int row) {
  return IsRow(row) ? FindProfile(row_uids_[row - 1], row_names_[row - 1]) : nullptr;
}

// Both pop-ups of the spared row are left as they are, so a caller opening one of them hides the
// other itself.
void SetupMenu::CloseDropDowns(int row) {
  for (int other = 1; other <= kRows; ++other) {
    if (other == row) continue;
    HideProfileChooser(other);
    HideAvatarChooser(other);
  }
}

void SetupMenu::SetRowType(int row, int type) {
  if (!IsRow(row) || type < kHuman || type > kNone) return;
  for (const char* format : kSelectorWindows) {
    menus::SetShown(FindChild(TString::Format(format, row), -1), type != kNone);
  }
  // Tested after the windows are shown or hidden, so that a repeated type still puts them right. A
  // real change drops the profile, which belongs to the old kind.
  if (type == row_types_[row - 1]) return;
  row_types_[row - 1] = type;
  SetRowProfileName(row, std::string());
}

void SetupMenu::SetRowProfileName(int row, const std::string& name) {
  if (!IsRow(row)) return;
  // The new-profile label counts as no name. The uid goes to 0 below, so the lookup goes by name
  // and finds the first profile of that name.
  row_names_[row - 1] = name == NewProfileLabel().CStr() ? std::string() : name;
  row_uids_[row - 1] = 0;
  ShowRowProfileName(row);
}

void SetupMenu::SetRowProfile(int row, const Profile* profile) {
  if (!IsRow(row)) return;
  if (!profile || !profile->GetPlayer()) {
    SetRowProfileName(row, std::string());
    return;
  }
  // The row keeps a name and a uid, not the pointer, and GetRowProfile looks the profile up afresh
  // each time. A profile deleted in an editor therefore leaves no dangling pointer here.
  row_names_[row - 1] = profile->GetPlayer()->GetData()->setup_name();
  row_uids_[row - 1] = profile->GetUid();
  ShowRowProfileName(row);
}

// A name that finds no stored profile is still shown as it stands, while GetStartRefusal turns the
// row down.
void SetupMenu::ShowRowProfileName(int row) {
  const Profile* profile = GetRowProfile(row);
  menus::SetFittedText(menus::MenuChild<TText>(this, TString::Format("player%d_profile_name", row)),
                       EscapedName(profile ? ListedName(*profile) : row_names_[row - 1]));
}

// Compares the profiles found, not their names, so two profiles that share a name do not block
// each other. A null profile is in no row.
bool SetupMenu::IsProfileInOtherRow(const Profile* profile, int row) {
  for (int other = 1; other <= kRows; ++other) {
    if (other != row && profile && GetRowProfile(other) == profile) return true;
  }
  return false;
}

// If token 5 is asked for while other rows hold 5 and 0, the search goes from 5 to 0 to 1 and
// settles on 1. Tokens of empty rows count as free, though row_tokens_ still holds their numbers.
void SetupMenu::AssignToken(int row, int first_token) {
  if (!IsRow(row)) return;
  int token = first_token >= 0 && first_token < menus::kTokens ? first_token : 0;
  // At most three other rows hold a token: one of six is always free.
  for (int tries = 0; tries < menus::kTokens; ++tries) {
    bool taken = false;
    for (int other = 1; other <= kRows; ++other) {
      if (other != row && row_types_[other - 1] != kNone && row_tokens_[other - 1] == token) taken = true;
    }
    if (!taken) break;
    token = (token + 1) % menus::kTokens;
  }
  row_tokens_[row - 1] = token;
}

// Works in two passes: the first offers each token in each row, the second marks those in use.
// Without the first, a token given up by a row would stay marked as taken.
void SetupMenu::RefreshTokens() {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kTokenColumns; ++column) {
      menus::SetShown(FindChild(TString::Format("token_btn_%d_%d", row, column), -1), true);
      menus::SetShown(FindChild(TString::Format("underbutton_%d_%d", row, column), -1), false);
      menus::SetPicture(FindTyped<TImage>(this, TString::Format("taken_%d_%d", row, column)), TString());
    }
  }
  for (int holder = 1; holder <= kRows; ++holder) {
    if (row_types_[holder - 1] == kNone) continue;
    const int token = row_tokens_[holder - 1];
    menus::SetPicture(menus::MenuChild<TImage>(this, TString::Format("player%d_icon", holder)),
                      TString::Format("menu/ico_mplayericon_%c", menus::TokenLetter(token)));
    for (int row = 1; row <= kRows; ++row) {
      if (row == holder || row_types_[row - 1] == kNone) continue;
      // Tokens count from 0 and the layout's columns from 1. If row 2 holds token 3, column 4 of
      // the other playing rows is blocked and shows the highlight picture ending in 02.
      const int column = token + 1;
      menus::SetShown(FindChild(TString::Format("token_btn_%d_%d", row, column), -1), false);
      menus::SetShown(FindChild(TString::Format("underbutton_%d_%d", row, column), -1), true);
      menus::SetPicture(FindTyped<TImage>(this, TString::Format("taken_%d_%d", row, column)),
                        TString::Format("menu/btn_tframehighlight_0%d", holder));
    }
  }
}

void SetupMenu::UpdatePlayer4Panel() {
  TWindow* panel = menus::AnyMenuChild(this, "gamesetup_player4_panel");
  // Index 2 is row 3: the fourth row is offered only while the third plays, so emptying the third
  // empties the fourth too.
  if (row_types_[2] == kNone) {
    // At once, not through the button's command: a command queued while
    // a stored set-up is being restored ran after its rows, and emptied a
    // fourth row that still showed its old type.
    if (row_types_[3] != kNone) {
      TurnOnType(4, kNone);
      RefreshTokens();
    }
    menus::SetShown(panel, false);
  } else {
    menus::SetShown(panel, true);
  }
}

void SetupMenu::RefreshProfileChoosers() {
  // First: a fourth row that goes frees its profile in the other lists.
  UpdatePlayer4Panel();
  // Clears the lists of all rows before filling them, so that entries past the end of a shorter
  // list keep no old name, uid or picture.
  for (int row = 1; row <= kRows; ++row) {
    entry_names_[row - 1].fill(std::string());
    entry_uids_[row - 1].fill(0);
    new_entry_[row - 1] = -1;
    for (int entry = 0; entry < kEntries; ++entry) {
      TButton* button = menus::MenuChild<TButton>(this, EntryName(row, entry));
      if (!button) continue;
      button->Hide();
      button->SetLabel(TString());
      SetEntryImages(button, entry_images_);
      if (TText* label = FindTyped<TText>(button, "label")) label->SetAlpha(1.0f);
    }
  }
  for (int row = 1; row <= kRows; ++row) {
    ProfileSelectionDropDown* list = GetProfileChooser(row);
    const int type = row_types_[row - 1];
    const ListedProfiles listed = type != kNone ? ListProfiles(type == kComputer) : ListedProfiles{};
    const int count = static_cast<int>(listed.profiles.size());
    // Set on each refresh, because the list's own scroll limits are worked out from this count.
    if (list) list->SetProfileCount(count);
    const int offset = list ? list->GetScrollOffset() : 0;
    int filled = 0;
    // With 8 profiles and an offset of 3, entries 0 to 4 show profiles 3 to 7 and entry 5 is left
    // for the new profile.
    for (int listed_at = std::max(offset, 0); listed_at < count && filled < kEntries; ++listed_at) {
      const Profile* profile = listed.profiles[static_cast<size_t>(listed_at)];
      const TString shown = EscapedName(listed.names[static_cast<size_t>(listed_at)]);
      TButton* button = menus::MenuChild<TButton>(this, EntryName(row, filled));
      TText* disabled = menus::MenuChild<TText>(this, EntryName(row, filled) + "_disabled");
      entry_names_[row - 1][filled] = profile->GetPlayer()->GetData()->setup_name();
      entry_uids_[row - 1][filled] = profile->GetUid();
      if (button) menus::SetFittedText(FindTyped<TText>(button, "label"), shown);
      menus::SetFittedText(disabled, shown);
      // A human profile may play in one row at a time, so elsewhere it appears as disabled text in
      // place of the button. A computer profile may be picked in several rows.
      const bool available = type != kHuman || !IsProfileInOtherRow(profile, row);
      menus::SetShown(button, available);
      menus::SetShown(disabled, !available);
      ++filled;
    }
    // Room remains only when the stored profiles have run out, so the new-profile entry comes
    // right after the last one. If the six entries are full, new_entry_ stays -1.
    if (filled < kEntries) {
      new_entry_[row - 1] = filled;
      TButton* button = menus::MenuChild<TButton>(this, EntryName(row, filled));
      TText* disabled = menus::MenuChild<TText>(this, EntryName(row, filled) + "_disabled");
      menus::SetShown(button, true);
      menus::SetShown(disabled, false);
      menus::SetText(disabled, TString());
      if (button) {
        SetEntryImages(button, new_profile_images_);
        // The label is made transparent because this entry has its own pictures; the clearing pass
        // sets it back to opaque for the day the entry names a profile.
        if (TText* label = FindTyped<TText>(button, "label")) label->SetAlpha(0.0f);
        button->SetLabel(NewProfileLabel());
      }
    }
    // Five profiles and the new-profile entry just fill the six entries; the slider appears from
    // the sixth profile on.
    if (list) menus::SetShown(list->FindChild("profile_slider", -1), count - 5 > 0);
  }
}

int SetupMenu::CountPlayerRows() const {
  int count = 0;
  for (int type : row_types_) count += type != kNone ? 1 : 0;
  return count;
}

// The first reason found is the one given: too few players, then row by row the profile and after
// it the token. If row 1 lacks a profile and rows 2 and 3 share a token, the answer is the
// profile.
const char* SetupMenu::GetStartRefusal() {
  if (CountPlayerRows() < kMinPlayers) return "menu.setup.why.players";
  for (int row = 1; row <= kRows; ++row) {
    const int type = row_types_[row - 1];
    if (type == kNone) continue;
    // The row plays the profile it shows: one that is stored, of its kind.
    const Profile* profile = GetRowProfile(row);
    if (!profile || !profile->GetPlayer() || profile->GetPlayer()->IsComputer() != (type == kComputer)) {
      return "menu.setup.why.profile";
    }
    // Looking at later rows is enough, as earlier pairs were compared when the earlier row had its
    // turn.
    for (int later = row + 1; later <= kRows; ++later) {
      if (row_types_[later - 1] != kNone && row_tokens_[later - 1] == row_tokens_[row - 1]) return "menu.setup.why.token";
    }
  }
  return nullptr;
}

bool SetupMenu::IsSetupValid() { return GetStartRefusal() == nullptr; }

bool SetupMenu::Update() {
  if (!IsShown()) return true;
  for (int row = 1; row <= kRows; ++row) {
    ProfileSelectionDropDown* list = GetProfileChooser(row);
    if (!list) continue;
    // The down button goes once the list stands at its last position. With 8 profiles that is 3:
    // an offset of 2 still passes 2 <= 8 - 6, an offset of 3 does not.
    menus::SetShown(FindChild(TString::Format("downbutton_%d", row), -1),
                    list->GetScrollOffset() <= list->GetProfileCount() - kEntries);
    menus::SetShown(FindChild(TString::Format("upbutton_%d", row), -1), list->GetScrollOffset() != 0);
  }
  // Worked out afresh on each update while the screen shows, so code that changes a row need not
  // touch the start button.
  const char* refusal = GetStartRefusal();
  menus::SetShown(FindChild("start", -1), !refusal);
  menus::SetShown(FindChild("start_disabled", -1), refusal);
  // The screen says why Start is not offered.
  if (TText* why = FindTyped<TText>(this, "start_why")) {
    menus::SetText(why, refusal ? LocalText(refusal) : TString());
  }
  return true;
}

bool SetupMenu::OnMouseDown(TPoint point) {
  (void)point;
  CloseDropDowns(-1);
  return false;
}

// The profile's favourite token is only where the search starts: if another playing row holds it,
// the row gets the next free one. Without a profile the row keeps its token.
void SetupMenu::ReassignFromProfile(int row, const Profile* profile) {
  if (!profile || !profile->GetPlayer()) return;
  AssignToken(row, static_cast<int>(profile->GetPlayer()->GetData()->favorite_mover_type()));
  RefreshTokens();
}

// Reads the entries as last refreshed, and expects a valid row. A hidden button marks a profile
// held by another row, so it is passed over; if nothing qualifies, the row stays without a
// profile. The refresh afterwards blocks the profile taken in the other rows' lists.
void SetupMenu::TakeFirstEntry(int row) {
  for (int entry = 0; entry < kEntries; ++entry) {
    TButton* button = menus::MenuChild<TButton>(this, EntryName(row, entry));
    const std::string& name = entry_names_[row - 1][entry];
    if (!button || name.empty() || !button->IsShown()) continue;
    TakeEntry(row, entry);
    RefreshProfileChoosers();
    return;
  }
}

void SetupMenu::TakeEntry(int row, int entry) {
  // The entry's own profile: another may carry the same name.
  const Profile* profile = FindProfile(entry_uids_[row - 1][entry], entry_names_[row - 1][entry]);
  if (profile) {
    SetRowProfile(row, profile);
  } else {
    // The profile is no longer found: the row keeps the name without a uid.
    SetRowProfileName(row, entry_names_[row - 1][entry]);
  }
  ReassignFromProfile(row, profile);
}

void SetupMenu::OnChoosePlayerType(int row, int type) {
  if (!IsRow(row) || type < kHuman || type > kNone) return;
  if (type == row_types_[row - 1]) return;
  CloseDropDowns(-1);
  // The order matters: the type decides which kind of profile RefreshProfileChoosers lists, and
  // TakeFirstEntry picks from that new list. Tokens are redrawn last, even if no profile was
  // taken, since a row that was emptied frees its token and one that now plays claims it.
  SetRowType(row, type);
  RefreshProfileChoosers();
  SetRowProfileName(row, std::string());
  TakeFirstEntry(row);
  RefreshTokens();
}

void SetupMenu::OnChooseProfile(int row) {
  if (!IsRow(row)) return;
  CloseDropDowns(row);
  HideAvatarChooser(row);
  // A second press on the same button closes the list again.
  if (ProfileSelectionDropDown* list = GetProfileChooser(row)) menus::SetShown(list, !list->IsShown());
}

void SetupMenu::OnChooseAvatar(int row) {
  if (!IsRow(row)) return;
  CloseDropDowns(row);
  HideProfileChooser(row);
  auto* chooser = FindTyped<AvatarSelectionDropDown>(this, TString::Format("avatarchooser_%d", row));
  if (chooser) menus::SetShown(chooser, !chooser->IsShown());
}

void SetupMenu::OnSetProfile(int row, int entry) {
  if (!IsRow(row) || !IsEntry(entry)) return;
  // Without a new-profile entry new_entry_ is -1, which cannot match, as IsEntry has already
  // refused negative numbers.
  const bool new_profile = entry == new_entry_[row - 1];
  if (!new_profile && entry_names_[row - 1][entry].empty()) return;
  HideProfileChooser(row);
  if (new_profile) {
    // The rows are written to the game and slot 0 before the new profile is begun, so that Show
    // has the present set-up to restore.
    ApplyToGame();
    OnNewProfile(row);
  } else {
    TakeEntry(row, entry);
  }
  RefreshProfileChoosers();
}

void SetupMenu::OnSetAvatar(int row, int column) {
  if (!IsRow(row) || column < 1 || column > kTokenColumns) return;
  HideAvatarChooser(row);
  // Column 3 asks for token 2. If another playing row holds it, AssignToken moves on to the next
  // free one.
  AssignToken(row, column - 1);
  RefreshTokens();
}

void SetupMenu::OnScrollProfile(int row, int delta) {
  ProfileSelectionDropDown* list = GetProfileChooser(row);
  // A closed list is not scrolled; a bad row number gives a null list and ends here too.
  if (list && list->IsShown()) list->Scroll(delta, true);
}

void SetupMenu::OnSetGameLength(int length) {
  if (length < 0 || length > kMaxGameLength) return;
  CloseDropDowns(-1);
  QMGameController* controller = KestraneGame::Instance()->GetController();
  GameModel* model = controller ? controller->GetModel() : nullptr;
  if (!model) return;
  model->SetGameMode(length > 0 ? 1 : 0);
  // Length 2 gives 3,600,000 ms, and the limit of 1193 gives 2,147,400,000, just below 2^31.
  // Length 0 sets mode 0 and a timer of 0.
  model->SetTimedModeTimer(static_cast<uint32_t>(length) * kLengthStepMs);
}

void SetupMenu::OnAdvice(bool on) {
  CloseDropDowns(-1);
  advice_on_ = on;
}
