/*
 * Turns group, token and seat numbers into the window and texture names of the summary panels, and
 * uses those names to hide or fill a panel. The name functions answer an empty string for an index
 * outside their table, which SetPicture takes as no picture. Filling only shows windows and
 * doesn't hide any, so a panel used again must go through HidePanel first, or the last player's
 * districts stay visible.
 */
#include "game/menus/menu_summary.h"

#include "engine/windows/image.h"
#include "engine/windows/window.h"
#include "game/menus/menu_lookup.h"
#include "game/rules/district.h"
#include "game/rules/player.h"

namespace menus {

namespace {

// These words become part of window and texture names, so they must match the layout and the
// picture files, in group order.
constexpr const char* kGroupNames[kColorGroups] = {"brown", "azure", "pink", "orange",
                                                   "red",   "yellow", "green", "blue"};
constexpr int kGroupSizes[kColorGroups] = {2, 3, 3, 3, 3, 3, 3, 2};
constexpr char kTokenLetters[kTokens] = {'d', 'v', 't', 'p', 'k', 'h'};

}  // namespace

const char* ColorGroupName(int group) { return group >= 0 && group < kColorGroups ? kGroupNames[group] : nullptr; }

int ColorGroupSize(int group) { return group >= 0 && group < kColorGroups ? kGroupSizes[group] : 0; }

char TokenLetter(int token) { return token >= 0 && token < kTokens ? kTokenLetters[token] : 0; }

TString DistrictIconName(int group, int number, int panel) {
  const char* name = ColorGroupName(group);
  return name ? TString::Format("ico_%s_%.2d_p%d", name, number, panel) : TString();
}

TString DistrictImageName(int group, bool mortgaged) {
  const char* name = ColorGroupName(group);
  return name ? TString::Format("menu/ico_%s%s", name, mortgaged ? "_m" : "") : TString();
}

TString AvatarImageName(int token) {
  const char letter = TokenLetter(token);
  return letter ? TString::Format("menu/ico_avatar_%c", letter) : TString();
}

void HidePanel(TWindow* root, int panel, const char* const* window_formats, int format_count) {
  for (int group = 0; group < kColorGroups; ++group) {
    // Walks 22 icons in a panel: six groups of 3 and two of 2.
    for (int number = 1; number <= kGroupSizes[group]; ++number) {
      SetShown(AnyMenuChild(root, DistrictIconName(group, number, panel)), false);
    }
  }
  for (int i = 0; i < format_count; ++i) {
    // The panel number is the only argument, so a format may hold just one integer field.
    SetShown(AnyMenuChild(root, TString::Format(window_formats[i], panel)), false);
  }
}

void ShowOwnedDistricts(TWindow* root, int panel, const Player& player) {
  for (const District* district : player.GetDistricts()) {
    const int group = district->GetColorGroup();
    const int number = district->GetGroupIndex() + 1;
    // GetGroupIndex counts from 0. Index 2 in group 0 gives number 3, above that group's size of
    // 2, and is skipped; a group outside the table has size 0, so no number passes.
    if (number < 1 || number > ColorGroupSize(group)) continue;
    TImage* icon = MenuChild<TImage>(root, DistrictIconName(group, number, panel));
    if (!icon) continue;
    SetPicture(icon, DistrictImageName(group, district->IsMortgaged()));
    icon->Show();
  }
}

TString NamePlateImageName(int seat) {
  return seat >= 0 && seat < kSummaryPanels ? TString::Format("menu/ico_playername_0%d", seat + 1) : TString();
}

// The panel picks the windows, the seat only the plate: panel 1 with seat 2 shows
// "menu/ico_playername_03" in "player_color_1".
void ShowPanelImages(TWindow* root, int panel, int seat, int token) {
  SetShown(AnyMenuChild(root, TString::Format("card_shadow_%d", panel)), true);
  if (TImage* avatar = MenuChild<TImage>(root, TString::Format("avatar_%d", panel))) {
    // A token outside the table clears the picture, yet the avatar window is still shown.
    SetPicture(avatar, AvatarImageName(token));
    avatar->Show();
  }
  const TString plate = TString::Format("player_color_%d", panel);
  SetPicture(MenuChild<TImage>(root, plate), NamePlateImageName(seat));
  SetShown(AnyMenuChild(root, plate), true);
}

}  // namespace menus
