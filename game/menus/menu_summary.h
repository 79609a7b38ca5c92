#pragma once
// The naming tables of a game summary, shared by the saved-game
// confirmation and the results screen: colour-group names, token letters,
// and the district icons, avatar and panel images of player panels 1 to 4.
#include "engine/foundation/tstring.h"

class Player;
class TWindow;

namespace menus {

inline constexpr int kColorGroups = 8;
inline constexpr int kTokens = 6;
inline constexpr int kSummaryPanels = 4;

// "brown" … "blue" by colour-group index 0 to 7; null outside.
const char* ColorGroupName(int group);
// Districts in the group (2 or 3); 0 outside 0..7.
int ColorGroupSize(int group);
// 'd', 'v', 't', 'p', 'k', 'h' for tokens 0 to 5; 0 outside.
char TokenLetter(int token);

// "ico_azure_02_p3": the icon of a group's district number (1 to 3) in
// panel k.
TString DistrictIconName(int group, int number, int panel);
// "menu/ico_azure", or "menu/ico_azure_m" when mortgaged.
TString DistrictImageName(int group, bool mortgaged);
// "menu/ico_avatar_d"; empty outside 0..5.
TString AvatarImageName(int token);

// Hides every district icon of the panel and its named windows (each
// format takes the panel number).
void HidePanel(TWindow* root, int panel, const char* const* window_formats, int format_count);
// The player's districts in panel k: each icon gets its group's picture
// ("_m" when mortgaged) and shows. A district outside the board's groups
// shows nothing.
void ShowOwnedDistricts(TWindow* root, int panel, const Player& player);
// "card_shadow_k" shown, "avatar_k" shown with the token's picture,
// "player_color_k" shown with the name plate of the seat (0..3), in the
// seat's colour as the game shows it.
void ShowPanelImages(TWindow* root, int panel, int seat, int token);
// "menu/ico_playername_0<seat + 1>"; empty for a seat outside 0..3.
TString NamePlateImageName(int seat);

}  // namespace menus
