#pragma once
// Menu screens built by hand, without a layout or a display: the children
// the load rows, the summary panels and the results name, as plain texts,
// images and buttons. For the fuzz target and the benchmarks, which drive
// the screens' own code on saved games.
#include <string>

#include "engine/foundation/tstring.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "game/menus/menu_summary.h"

namespace hand_built {

inline void Add(TWindow* parent, TWindow* child, const std::string& name) {
  child->SetName(name.c_str());
  parent->AddChild(child, false);
}

// The seven children of each of the five slot rows.
inline void AddSlotRows(TWindow* screen) {
  for (int n = 1; n <= 5; ++n) {
    const std::string row = "0" + std::to_string(n);
    Add(screen, new TText(false), "saveslot." + row + ".id");
    Add(screen, new TButton(), "btn.saveslot." + row);
    Add(screen, new TImage(false), "img.saveslot." + row);
    Add(screen, new TText(false), "saveslot." + row + ".names");
    Add(screen, new TText(false), "saveslot." + row + ".time");
    Add(screen, new TText(false), "saveslot." + row + ".saved");
    Add(screen, new TButton(), "btn.delete." + row);
  }
}

// The four panels of a summary and of the results, with the texts of both.
inline void AddSummaryPanels(TWindow* screen) {
  for (int k = 1; k <= menus::kSummaryPanels; ++k) {
    for (int group = 0; group < menus::kColorGroups; ++group) {
      for (int number = 1; number <= menus::ColorGroupSize(group); ++number) {
        Add(screen, new TImage(false), menus::DistrictIconName(group, number, k).CStr());
      }
    }
    for (const char* text : {"playername_%d", "cash_%d", "networth_%d", "player%d_name", "player%d_networth"}) {
      Add(screen, new TText(false), TString::Format(text, k).CStr());
    }
    for (const char* image : {"card_shadow_%d", "avatar_%d", "player_color_%d", "fx_new%.2d"}) {
      Add(screen, new TImage(false), TString::Format(image, k).CStr());
    }
    Add(screen, new TText(false), TString::Format("txt_achievement%.2d", k).CStr());
  }
  for (const char* text : {"overwrite.text", "txt.playtime", "biggest.rent", "biggest.investor", "biggest.profitable"}) {
    Add(screen, new TText(false), text);
  }
  Add(screen, new TImage(false), "biggest.profitable.img");
}

}  // namespace hand_built
