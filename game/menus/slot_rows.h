#pragma once
// The five save-slot rows shared by the load menu and the in-game save
// screen. Row n (1 to 5) has "saveslot.0n.id", "btn.saveslot.0n",
// "img.saveslot.0n", "saveslot.0n.names", "saveslot.0n.time",
// "saveslot.0n.saved" and "btn.delete.0n". A slot file that does not open
// as a saved game is listed as damaged ("savegame.damaged"): like an empty
// slot, but with its delete button. The names texts carry the padding -3 in
// their layouts (the four-name list must fit the row); each name keeps to
// one line, cut with "…" when wider than the text.
class TWindow;

namespace menus {

inline constexpr int kSaveSlots = 5;

enum class SlotRowsKind { kLoad, kSave };

void RefreshSlotRows(TWindow* screen, SlotRowsKind kind);

// Slot indices as the scripts pass them: 0 to 4 for slots 1 to 5.
inline bool IsSlotIndex(int index) { return index >= 0 && index < kSaveSlots; }

// Removes slot 1..5's file and its ".txt" dump; false for another slot or
// no user folder. A missing file is no error.
bool DeleteSaveSlot(int slot);

}  // namespace menus
