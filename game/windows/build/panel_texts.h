#pragma once
// Small pieces the special and hazard build panels share: their texts
// bound by name (only when the child is a text window), the count and
// money texts they show.
#include <cstdint>

#include "engine/foundation/tstring.h"

class TText;
class TWindow;

// The line of the earthquake and planning-permission panels naming the
// kinds that have no room on the district.
inline constexpr const char* kNoRoomTextName = "build_noroom_text";

// The text child of that name, or null (traced when missing or of another
// class).
TText* BindPanelText(TWindow* panel, const char* owner, const char* name);
// Sets a bound text; a missing one is skipped.
void SetPanelText(TText* text, const TString& label);

// "x 3": the count texts of the special panel and the hazard dialog.
TString SpacedCountText(int count);
// "x3": the count texts of the earthquake and planning-permission panels.
TString TightCountText(int count);
// The localised label (such as "cost") with the money text as its argument.
TString PanelMoneyText(const char* label, int32_t thousands);
