/*
 * Fills the save-slot rows of a screen and deletes a slot's files. Each slot is first asked for
 * its summary and, when that fails, for its state, so a row ends up readable, damaged or empty;
 * its texts, its colour and what it shows all follow from that. The row's windows are looked up by
 * name on every pass and nothing is kept between calls. Deleting does not touch the screen, so the
 * rows change only when they are refreshed afterwards.
 */
#include "game/menus/slot_rows.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/foundation/vector.h"
#include "engine/render/markup.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "game/menus/menu_lookup.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/save_files.h"
#include "game/rules/money_text.h"
#include "game/windows/fitted_name.h"

namespace menus {

namespace {

const TVec4 kReadableSlotColor{0.2f, 63.0f / 255.0f, 59.0f / 255.0f, 1.0f};
const TVec4 kEmptySlotColor{87.0f / 255.0f, 97.0f / 255.0f, 94.0f / 255.0f, 1.0f};
constexpr int32_t kNamesTop = 0;
constexpr int32_t kNamesCentred = kVAlignCenter;
// Four names fill the row's height and start at its top; a shorter list is centred.
constexpr int kFullTable = 4;

void SetLayoutFlags(TText* text, int32_t flags) {
  if (text && text->GetLayout()) text->GetLayout()->SetFlags(flags);
}

void SetColor(TText* text, const TVec4& color) {
  if (text) text->SetColor(color);
}

}  // namespace

void RefreshSlotRows(TWindow* screen, SlotRowsKind kind) {
  KestraneGame* game = KestraneGame::Instance();
  for (int n = 1; n <= kSaveSlots; ++n) {
    TText* id = MenuChild<TText>(screen, TString::Format("saveslot.0%d.id", n));
    TButton* slot_button = MenuChild<TButton>(screen, TString::Format("btn.saveslot.0%d", n));
    TImage* empty_picture = MenuChild<TImage>(screen, TString::Format("img.saveslot.0%d", n));
    TText* names = MenuChild<TText>(screen, TString::Format("saveslot.0%d.names", n));
    TText* time = MenuChild<TText>(screen, TString::Format("saveslot.0%d.time", n));
    TText* saved = MenuChild<TText>(screen, TString::Format("saveslot.0%d.saved", n));
    TButton* delete_button = MenuChild<TButton>(screen, TString::Format("btn.delete.0%d", n));
    SetText(id, TString::Format("%d", n));

    std::vector<std::string> players;
    uint32_t play_time = 0;
    std::string stamp;
    const bool readable = game->ReadSaveSummary(n, &players, &play_time, &stamp);
    // A file that does not open is no empty slot: it is named, may be
    // deleted, and is saved over only after the overwrite question.
    const bool damaged = !readable && game->GetSlotState(n) == KestraneGame::SlotState::kDamaged;
    // A damaged slot shares the empty slot's colour; its text and delete button set it apart.
    const TVec4& color = readable ? kReadableSlotColor : kEmptySlotColor;
    if (readable) {
      // One line a name: a long name is cut rather than broken in two.
      TString joined;
      // The loop tests names because FittedNameFor needs the text itself to measure against. The
      // break goes before every name but the first, so three names give two breaks and no blank
      // last line that would push a centred list up.
      for (size_t i = 0; names && i < players.size(); ++i) {
        if (i > 0) joined += "\n";
        joined += FittedNameFor(*names, players[i]);
      }
      SetText(names, joined);
      SetLayoutFlags(names, players.size() == kFullTable ? kNamesTop : kNamesCentred);
      SetText(time, LocalText("playtime", TString(FormatPlayTime(play_time).c_str())));
      SetText(saved, EscapeMarkup(TString(stamp.c_str())));
      SetShown(empty_picture, false);
      SetShown(slot_button, true);
      SetShown(delete_button, true);
      if (slot_button) slot_button->SetMask(TTexture::Get("menu/buttonmask", 0));
    } else {
      SetLayoutFlags(names, kNamesCentred);
      SetText(names, LocalText(damaged ? "savegame.damaged" : "savegame.empty"));
      // On the load screen a slot that cannot be read shows its picture in place of the button. On
      // the save screen the button stays, so that the slot can be picked to save into.
      SetShown(empty_picture, kind == SlotRowsKind::kLoad);
      SetShown(slot_button, kind == SlotRowsKind::kSave);
      // An earlier refresh may have set the mask while the slot was readable.
      if (slot_button) slot_button->SetMask(nullptr);
      SetShown(delete_button, damaged);
      SetText(time, TString());
      SetText(saved, TString());
    }
    for (TText* text : {id, names, time, saved}) SetColor(text, color);
  }
}

bool DeleteSaveSlot(int slot) {
  if (slot < 1 || slot > kSaveSlots) return false;
  const std::string path = UserFilePath(KestraneGame::GetSaveFileName(slot));
  if (path.empty()) return false;
  std::remove(path.c_str());
  // Left behind, the dump would show a game that is no longer there.
  std::remove((path + ".txt").c_str());
  // True means that the slot number and the folder were good, not that a file was there to remove.
  return true;
}

}  // namespace menus
