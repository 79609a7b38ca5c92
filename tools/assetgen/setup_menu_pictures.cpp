// The set-up screen's pictures: the profile selector and the new-profile
// entry of the profile lists (220 x 30; the new-profile entry in its up,
// down and over looks, marked with a plus), the seat-coloured frames that
// mark a token held by another row (44 x 44), a taken token's greyed plate,
// and the lists' panel; the computer
// profile editor's combo and trait pictures.
#include <cairo.h>

#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kEntryWidth = 220, kEntryHeight = 30;

bool WriteProfileSelector(const std::string& path) {
  return DrawPng(path, kEntryWidth, kEntryHeight, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, kEntryWidth - 2, kEntryHeight - 2, 5);
    SetColor(cr, palette::kButtonUpTop);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

// Look 1 up, 2 down, 3 over.
bool WriteNewProfileEntry(const std::string& path, int look) {
  return DrawPng(path, kEntryWidth, kEntryHeight, [look](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, kEntryWidth - 2, kEntryHeight - 2, 5);
    SetColor(cr, look == 2 ? palette::kButtonDown : look == 3 ? palette::kButtonOver : palette::kButtonUpBottom);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
    const double cx = kEntryWidth / 2.0, cy = kEntryHeight / 2.0;
    cairo_move_to(cr, cx - 8, cy);
    cairo_line_to(cr, cx + 8, cy);
    cairo_move_to(cr, cx, cy - 8);
    cairo_line_to(cr, cx, cy + 8);
    StrokeInInk(cr, 3.0);
  });
}

bool WriteTakenFrame(const std::string& path, int seat) {
  return DrawPng(path, 44, 44, [seat](cairo_t* cr) {
    RoundedRectPath(cr, 2, 2, 40, 40, 6);
    SetColor(cr, palette::kPlayer[seat]);
    cairo_set_line_width(cr, 4.0);
    cairo_stroke(cr);
  });
}

bool WriteTakenPlate(const std::string& path) {
  return DrawPng(path, 44, 44, [](cairo_t* cr) {
    RoundedRectPath(cr, 2, 2, 40, 40, 6);
    SetColor(cr, palette::kButtonDisabled);
    cairo_fill_preserve(cr);
    SetColor(cr, palette::kButtonDisabledText);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  });
}

bool WriteListPanel(const std::string& path) {
  return DrawPng(path, 250, 210, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 248, 208, 8);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 2.0);
  });
}

// The computer profile editor's strategy combos: the box, its arrow (ink,
// or grey when the profile cannot be changed), the choices' panel, and the
// mark a read-only profile shows for a trait it has.
bool WriteComboBox(const std::string& path) {
  return DrawPng(path, 200, 30, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 198, 28, 5);
    SetColor(cr, palette::kButtonUpTop);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

bool WriteComboArrow(const std::string& path, bool enabled) {
  return DrawPng(path, 30, 30, [enabled](cairo_t* cr) {
    cairo_move_to(cr, 8, 11);
    cairo_line_to(cr, 22, 11);
    cairo_line_to(cr, 15, 20);
    cairo_close_path(cr);
    SetColor(cr, enabled ? palette::kInk : palette::kButtonDisabledText);
    cairo_fill(cr);
  });
}

bool WriteComboPanel(const std::string& path) {
  return DrawPng(path, 200, 100, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 198, 98, 5);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

bool WriteTraitMark(const std::string& path) {
  return DrawPng(path, 32, 32, [](cairo_t* cr) {
    cairo_move_to(cr, 7, 16);
    cairo_line_to(cr, 13, 23);
    cairo_line_to(cr, 25, 8);
    cairo_set_line_width(cr, 3.5);
    SetColor(cr, palette::kButtonDisabledText);
    cairo_stroke(cr);
  });
}

struct SetupMenuPictures {
  SetupMenuPictures() {
    RegisterGeneratedAsset("menu/btn_profileselector_01.png", WriteProfileSelector);
    for (int look = 1; look <= 3; ++look) {
      RegisterGeneratedAsset("menu/btn_newprofile_0" + std::to_string(look) + ".png",
                             [look](const std::string& path) { return WriteNewProfileEntry(path, look); });
    }
    for (int seat = 0; seat < 4; ++seat) {
      RegisterGeneratedAsset("menu/btn_tframehighlight_0" + std::to_string(seat + 1) + ".png",
                             [seat](const std::string& path) { return WriteTakenFrame(path, seat); });
    }
    RegisterGeneratedAsset("menu/ico_token_taken.png", WriteTakenPlate);
    RegisterGeneratedAsset("ui/menu/setup_list.png", WriteListPanel);
    RegisterGeneratedAsset("menu/combo_box.png", WriteComboBox);
    RegisterGeneratedAsset("menu/combo_arrow.png", [](const std::string& path) { return WriteComboArrow(path, true); });
    RegisterGeneratedAsset("menu/combo_arrow_disabled.png",
                           [](const std::string& path) { return WriteComboArrow(path, false); });
    RegisterGeneratedAsset("menu/combo_panel.png", WriteComboPanel);
    RegisterGeneratedAsset("menu/trait_mark.png", WriteTraitMark);
  }
};
const SetupMenuPictures kSetupMenuPictures;

}  // namespace
