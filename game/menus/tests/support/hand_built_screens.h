#pragma once
// Menu screens built by hand, without a layout or a display: the children
// the load rows, the summary panels, the results and the set-up screen
// name, as plain texts, images and buttons. For the fuzz target and the benchmarks, which drive
// the screens' own code on saved games.
#include <string>

#include "engine/foundation/tstring.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/slider.h"
#include "engine/windows/text.h"
#include "game/menus/menu_summary.h"
#include "game/menus/setup_drop_downs.h"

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

// A button with its "label" text and its three layer images.
inline TButton* AddLabelledButton(TWindow* parent, const std::string& name) {
  auto* button = new TButton();
  Add(parent, button, name);
  Add(button, new TText(false), "label");
  for (int layer = 0; layer < 3; ++layer) Add(button, new TImage(false), "image" + std::to_string(layer));
  return button;
}

// Every child the set-up screen names: the rows with their selectors, type
// buttons, profile lists and token choosers, the game-length and advice
// buttons, the start button and its disabled look.
inline void AddSetupChildren(TWindow* screen) {
  for (int row = 1; row <= 4; ++row) {
    const std::string r = std::to_string(row);
    TWindow* panel = screen;
    if (row == 4) {
      panel = new TWindow();
      Add(screen, panel, "gamesetup_player4_panel");
    }
    for (int type = 0; type < 3; ++type) {
      auto* button = new TButton();
      button->SetKind(kButtonRadio);
      Add(panel, button, "player" + r + "_type_selector_" + std::to_string(type));
    }
    for (const char* name : {"player%d_static_profname", "btn_dropdown_%d", "btn_profileselector_%d",
                             "player%d_selector_arrow", "player%d_changeprofile", "player%d_viewprofile"}) {
      Add(panel, new TWindow(), TString::Format(name, row).CStr());
    }
    Add(panel, new TText(false), "player" + r + "_profile_name");
    Add(panel, new TImage(false), "player" + r + "_icon");
    auto* list = new ProfileSelectionDropDown();
    Add(screen, list, "profilechooser_" + r);
    for (int entry = 0; entry < 6; ++entry) {
      const std::string name = "player" + r + "_profile" + std::to_string(entry);
      AddLabelledButton(list, name);
      Add(list, new TText(false), name + "_disabled");
    }
    Add(list, new TSlider(), "profile_slider");
    Add(list, new TButton(), "upbutton_" + r);
    Add(list, new TButton(), "downbutton_" + r);
    auto* tokens = new AvatarSelectionDropDown();
    Add(screen, tokens, "avatarchooser_" + r);
    for (int column = 1; column <= 6; ++column) {
      const std::string c = r + "_" + std::to_string(column);
      Add(tokens, new TImage(false), "underbutton_" + c);
      Add(tokens, new TButton(), "token_btn_" + c);
      Add(tokens, new TImage(false), "taken_" + c);
    }
  }
  for (int length = 0; length < 5; ++length) Add(screen, new TButton(), "gamelength_" + std::to_string(length));
  for (const char* name : {"advice_on", "advice_off"}) Add(screen, new TButton(), name);
  Add(screen, new TWindow(), "start");
  Add(screen, new TWindow(), "start_disabled");
}

}  // namespace hand_built
