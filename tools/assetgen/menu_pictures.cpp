// The menus' pictures: token avatars on a cream plate and large token
// icons, the summaries' mini district cards (a mortgaged one is greyed and
// crossed), the seat-colour name plates, the save-slot click mask, the
// menu backdrop and panels, and one medal per achievement.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/token_figures.h"

namespace {

constexpr const char* kTokenLetters[kTokenKinds] = {"d", "v", "t", "p", "k", "h"};
constexpr const char* kGroupNames[8] = {"brown", "azure", "pink", "orange", "red", "yellow", "green", "blue"};
constexpr palette::Rgb kCream{0xFB, 0xF3, 0xDC};

// The slot button's picture size: the rows of the load and save screens.
constexpr int kSlotWidth = 520, kSlotHeight = 76;

// The figure on its foot, scaled into a square of the side and centred.
void DrawToken(cairo_t* cr, int token, double side, double margin) {
  const double scale = (side - 2 * margin) / 72.0;
  cairo_save(cr);
  cairo_translate(cr, (side - 64 * scale) / 2, margin);
  cairo_scale(cr, scale, scale);
  DrawTokenFoot(cr);
  DrawTokenFigure(cr, token, true);
  cairo_restore(cr);
}

// A chosen avatar (a radio button's on state) sits on the pressed-button
// teal inside a thick accent ring.
bool WriteAvatar(const std::string& path, int token, bool chosen) {
  return DrawPng(path, 56, 56, [token, chosen](cairo_t* cr) {
    cairo_arc(cr, 28, 28, chosen ? 25 : 26, 0, 2 * kPi);
    SetColor(cr, chosen ? palette::kButtonDown : kCream);
    cairo_fill_preserve(cr);
    if (chosen) {
      SetColor(cr, palette::kAccentTeal);
      cairo_set_line_width(cr, 4.0);
      cairo_stroke(cr);
    } else {
      StrokeInInk(cr, 2.0);
    }
    DrawToken(cr, token, 56, 8);
  });
}

bool WriteLargeIcon(const std::string& path, int token) {
  return DrawPng(path, 64, 64, [token](cairo_t* cr) { DrawToken(cr, token, 64, 2); });
}

bool WriteDistrictCard(const std::string& path, int group, bool mortgaged) {
  return DrawPng(path, 14, 18, [group, mortgaged](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 12, 16, 2);
    SetColor(cr, palette::kPanelPaper);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
    cairo_rectangle(cr, 2, 2, 10, 5);
    SetColor(cr, palette::kColorGroup[group], mortgaged ? 0.35 : 1.0);
    cairo_fill(cr);
    if (mortgaged) {
      cairo_move_to(cr, 3, 15);
      cairo_line_to(cr, 11, 8);
      cairo_set_line_width(cr, 1.5);
      SetColor(cr, palette::kNegativeMoney);
      cairo_stroke(cr);
    }
  });
}

bool WriteNamePlate(const std::string& path, int seat) {
  return DrawPng(path, 180, 26, [seat](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 178, 24, 6);
    SetColor(cr, palette::kPlayer[seat]);
    cairo_fill_preserve(cr);
    SetColor(cr, palette::kPlayerDark[seat]);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
  });
}

// White where the slot button takes clicks, black elsewhere.
bool WriteButtonMask(const std::string& path) {
  return DrawPng(path, kSlotWidth, kSlotHeight, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    RoundedRectPath(cr, 2, 2, kSlotWidth - 4, kSlotHeight - 4, 10);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  });
}

// A paper panel with an ink border and a soft shadow.
void DrawPanel(cairo_t* cr, double width, double height, double radius) {
  RoundedRectPath(cr, palette::kShadowDx, palette::kShadowDy, width - palette::kShadowDx - 1,
                  height - palette::kShadowDy - 1, radius);
  cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
  cairo_fill(cr);
  RoundedRectPath(cr, 1, 1, width - palette::kShadowDx - 2, height - palette::kShadowDy - 2, radius);
  SetColor(cr, palette::kPanelPaper);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.0);
}

template <int kWidth, int kHeight>
bool WritePanel(const std::string& path) {
  return DrawPng(path, kWidth, kHeight, [](cairo_t* cr) { DrawPanel(cr, kWidth, kHeight, 10); });
}

// The table's white with a quay along the bottom: water below a strip of
// the colour groups' tiles, clear of every screen's contents.
bool WriteBackground(const std::string& path) {
  return DrawPng(path, 800, 600, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_rectangle(cr, 0, 584, 800, 16);
    SetColor(cr, palette::kWater);
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
      cairo_rectangle(cr, i * 100, 576, 100, 8);
      SetColor(cr, palette::kColorGroup[i]);
      cairo_fill(cr);
    }
  });
}

// The teal plate of the main menu's title with a low skyline along its
// foot; the menu layout writes the game's name above the skyline.
bool WriteLogo(const std::string& path) {
  return DrawPng(path, 360, 90, [](cairo_t* cr) {
    RoundedRectPath(cr, 4, 4, 352, 82, 16);
    SetColor(cr, palette::kAccentTeal);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 3.0);
    for (int i = 0; i < 9; ++i) {
      const double height = 6 + 4 * ((i * 3) % 4);
      cairo_rectangle(cr, 24 + i * 36, 78 - height, 24, height);
      SetColor(cr, palette::kPanelPaper);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, 1.0);
    }
  });
}

bool WriteSlotEmpty(const std::string& path) {
  return DrawPng(path, kSlotWidth, kSlotHeight, [](cairo_t* cr) {
    RoundedRectPath(cr, 2, 2, kSlotWidth - 4, kSlotHeight - 4, 10);
    SetColor(cr, palette::kButtonDisabled);
    cairo_fill_preserve(cr);
    const double dashes[] = {6, 4};
    cairo_set_dash(cr, dashes, 2, 0);
    StrokeInInk(cr, 1.5);
  });
}

bool WriteSlotCard(const std::string& path) {
  return DrawPng(path, kSlotWidth, kSlotHeight, [](cairo_t* cr) {
    RoundedRectPath(cr, 2, 2, kSlotWidth - 4, kSlotHeight - 4, 10);
    FillButtonUpFace(cr, 2, kSlotHeight - 2);
    StrokeInInk(cr, 2.0);
  });
}

bool WriteCardShadow(const std::string& path) {
  return DrawPng(path, 176, 250, [](cairo_t* cr) {
    RoundedRectPath(cr, 4, 6, 170, 242, 12);
    cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
    cairo_fill(cr);
  });
}

// A burst behind the new-achievement text.
bool WriteFxNew(const std::string& path) {
  return DrawPng(path, 60, 60, [](cairo_t* cr) {
    for (int i = 0; i < 12; ++i) {
      const double angle = i * kPi / 6;
      cairo_move_to(cr, 30, 30);
      cairo_line_to(cr, 30 + 28 * std::cos(angle - 0.12), 30 + 28 * std::sin(angle - 0.12));
      cairo_line_to(cr, 30 + 28 * std::cos(angle + 0.12), 30 + 28 * std::sin(angle + 0.12));
      cairo_close_path(cr);
    }
    SetColor(cr, palette::kGold, 0.8);
    cairo_fill(cr);
    cairo_arc(cr, 30, 30, 14, 0, 2 * kPi);
    SetColor(cr, palette::kGold);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

// The box of a typed name: white inside an ink frame, where the caret
// blinks.
bool WriteNameField(const std::string& path) {
  return DrawPng(path, 300, 30, [](cairo_t* cr) {
    RoundedRectPath(cr, 1, 1, 298, 28, 4);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
  });
}

bool WriteSavedNotice(const std::string& path) {
  return DrawPng(path, 300, 44, [](cairo_t* cr) {
    RoundedRectPath(cr, 2, 2, 296, 40, 12);
    SetColor(cr, palette::kBanknoteGreen);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 2.0);
  });
}

// A medal: a ribbon and a disc whose rim and pips vary with the number.
bool WriteMedal(const std::string& path, int number) {
  return DrawPng(path, 48, 48, [number](cairo_t* cr) {
    PolygonPath(cr, {{16, 0}, {24, 14}, {32, 0}, {28, 0}, {24, 8}, {20, 0}});
    SetColor(cr, palette::kPlayer[number % 4]);
    cairo_fill(cr);
    cairo_arc(cr, 24, 30, 16, 0, 2 * kPi);
    SetColor(cr, palette::kGold);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
    cairo_arc(cr, 24, 30, 11, 0, 2 * kPi);
    SetColor(cr, palette::kColorGroup[number % 8]);
    cairo_fill(cr);
    const int pips = 1 + number / 8;
    for (int i = 0; i < pips; ++i) {
      cairo_arc(cr, 24 + (i - (pips - 1) / 2.0) * 6, 30, 2, 0, 2 * kPi);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill(cr);
    }
  });
}

struct MenuPictures {
  MenuPictures() {
    for (int token = 0; token < kTokenKinds; ++token) {
      const std::string letter = kTokenLetters[token];
      RegisterGeneratedAsset("menu/ico_avatar_" + letter + ".png",
                             [token](const std::string& path) { return WriteAvatar(path, token, false); });
      RegisterGeneratedAsset("menu/ico_avatar_" + letter + "_on.png",
                             [token](const std::string& path) { return WriteAvatar(path, token, true); });
      RegisterGeneratedAsset("menu/ico_lplayericon_" + letter + ".png",
                             [token](const std::string& path) { return WriteLargeIcon(path, token); });
    }
    for (int group = 0; group < 8; ++group) {
      const std::string name = kGroupNames[group];
      RegisterGeneratedAsset("menu/ico_" + name + ".png",
                             [group](const std::string& path) { return WriteDistrictCard(path, group, false); });
      RegisterGeneratedAsset("menu/ico_" + name + "_m.png",
                             [group](const std::string& path) { return WriteDistrictCard(path, group, true); });
    }
    for (int seat = 0; seat < 4; ++seat) {
      RegisterGeneratedAsset("menu/ico_playername_0" + std::to_string(seat + 1) + ".png",
                             [seat](const std::string& path) { return WriteNamePlate(path, seat); });
    }
    for (int number = 1; number <= 20; ++number) {
      char name[64];
      std::snprintf(name, sizeof(name), "ui/menu/achievements/ach%02d.png", number);
      RegisterGeneratedAsset(name, [number](const std::string& path) { return WriteMedal(path, number - 1); });
    }
  }
};
const MenuPictures kMenuPictures;

}  // namespace

KESTRANE_GENERATED_ASSET("menu/buttonmask.png", WriteButtonMask);
KESTRANE_GENERATED_ASSET("ui/menu/background.png", WriteBackground);
KESTRANE_GENERATED_ASSET("ui/menu/logo.png", WriteLogo);
KESTRANE_GENERATED_ASSET("ui/menu/dropdown.png", (WritePanel<290, 60>));
KESTRANE_GENERATED_ASSET("ui/menu/row.png", (WritePanel<760, 76>));
KESTRANE_GENERATED_ASSET("ui/menu/hiscore_panel.png", (WritePanel<560, 404>));
KESTRANE_GENERATED_ASSET("ui/menu/slot_card.png", WriteSlotCard);
KESTRANE_GENERATED_ASSET("ui/menu/slot_empty.png", WriteSlotEmpty);
KESTRANE_GENERATED_ASSET("ui/menu/card_shadow.png", WriteCardShadow);
KESTRANE_GENERATED_ASSET("ui/menu/fx_new.png", WriteFxNew);
KESTRANE_GENERATED_ASSET("ui/menu/saved_notice.png", WriteSavedNotice);
KESTRANE_GENERATED_ASSET("ui/menu/name_field.png", WriteNameField);
