// Money on the game screen: the flying bank notes of a payment (one
// animation, two flutter frames per note value) and the two money packs
// that pile up while the game screen loads.
#include <cairo.h>

#include <string>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/stroke_glyphs.h"

namespace {

constexpr int kNoteWidth = 48, kNoteHeight = 24;

struct NoteLook {
  const char* name;  // the value as the animation's functions name it, and as printed
  palette::Rgb paper;
  palette::Rgb ink;
};
// Largest first, as the emitter lists them; a colour of its own for each.
const NoteLook kNotes[] = {
    {"5M", palette::kGold, palette::kInk},
    {"1M", palette::kBanknoteGreen, palette::kPanelPaper},
    {"500K", palette::kColorGroup[7], palette::kPanelPaper},
    {"200K", palette::kColorGroup[2], palette::kPanelPaper},
    {"100K", palette::kColorGroup[3], palette::kInk},
    {"50K", palette::kColorGroup[1], palette::kInk},
    {"10K", palette::kColorGroup[0], palette::kPanelPaper},
};
constexpr int kNoteCount = sizeof kNotes / sizeof kNotes[0];

// A note face in its frame: rounded paper of the note's colour, an inner
// line, and the value. The second flutter frame is the same note bent away:
// squashed to three quarters of its height and sheared a little.
void DrawNote(cairo_t* cr, const NoteLook& note, bool bent) {
  cairo_translate(cr, kNoteWidth / 2.0, kNoteHeight / 2.0);
  if (bent) {
    cairo_matrix_t shear;
    cairo_matrix_init(&shear, 1.0, 0.0, -0.2, 0.75, 0.0, 0.0);
    cairo_transform(cr, &shear);
  }
  RoundedRectPath(cr, -22, -10, 44, 20, 3);
  SetColor(cr, note.paper);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.5);
  RoundedRectPath(cr, -19, -7, 38, 14, 2);
  SetColor(cr, note.ink, 0.45);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  SetColor(cr, note.ink);
  StrokeLabel(cr, note.name, 0, 0, 9, 1.6);
}

AnimationAsset BillAnimation() {
  AnimationAsset animation;
  animation.path = "characters/bills/bill";
  animation.frame_width = kNoteWidth;
  animation.frame_height = kNoteHeight;
  animation.frame_count = 2 * kNoteCount;
  animation.regx = kNoteWidth / 2;
  animation.regy = kNoteHeight / 2;
  // Each note flutters until the emitter takes it away.
  for (int i = 0; i < kNoteCount; ++i) {
    animation.script += std::string("function Play") + kNotes[i].name + "()\n  delay(110);\n  while true do\n    frames" +
                   FrameList(2 * i + 1, 2 * i + 2) + ";\n  end\nend\n";
  }
  animation.draw = [](cairo_t* cr, int frame) { DrawNote(cr, kNotes[frame / 2], frame % 2 == 1); };
  return animation;
}

KESTRANE_GENERATED_ANIMATION(BillAnimation());

// A bundle of green notes seen from the side, held by a gold band; the
// second bundle is stacked a little askew.
bool WriteMoneyPack(const std::string& path, bool askew) {
  return DrawPng(path, 48, 28, [askew](cairo_t* cr) {
    const double shift[4] = {0, askew ? 2.0 : 1.0, askew ? -1.0 : 0.0, askew ? 3.0 : 1.0};
    for (int layer = 0; layer < 4; ++layer) {
      const double y = 17 - layer * 4.0;
      RoundedRectPath(cr, 3 + shift[layer], y, 40, 8, 2);
      SetColor(cr, palette::kBanknoteGreen, layer == 3 ? 1.0 : 0.85);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, 1.0);
    }
    // The top note's face and the band across the bundle.
    RoundedRectPath(cr, 9 + shift[3], 6, 28, 3, 1);
    SetColor(cr, palette::kPanelPaper, 0.6);
    cairo_fill(cr);
    cairo_rectangle(cr, 19, 4, 8, 22);
    SetColor(cr, palette::kGold);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
  });
}

KESTRANE_GENERATED_ASSET("hud/money_pack_01.png", [](const std::string& path) { return WriteMoneyPack(path, false); });
KESTRANE_GENERATED_ASSET("hud/money_pack_02.png", [](const std::string& path) { return WriteMoneyPack(path, true); });

}  // namespace
