/*
 * Builds the pieces of the code-built pop-ups and shows or hides them as one group. A pop-up makes
 * its panel, attaches its children to it, then has the panel put in the collision context's
 * layered list or taken out again. A button can come back null, and the helpers that take a
 * pointer accept null, so callers can pass results on unchecked.
 */
#include "game/windows/popup_entities.h"

#include "entity/button_2d.h"
#include "entity/collision_context.h"
#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"

namespace {

constexpr const char* kPanelImage = "ui/medium_frame";
constexpr const char* kPanelTable = "BuyView_Static_Panel";
// Where the district card sits in the frame.
const TVec2 kCardOffset{16, 48};

}  // namespace

LuaGrid LoadPopupGrid(const char* table_name) {
  LuaGrid grid;
  // Whatever a failed read left in the grid is dropped, so callers get a default grid and not a
  // half-read one.
  if (!LoadLuaGrid(table_name, grid)) grid = LuaGrid();
  return grid;
}

std::shared_ptr<StaticEntity2D> MakePopupPanel() { return StaticEntity2D::CreateAt(kPanelImage, kPanelTable); }

std::shared_ptr<TextEntity2D> MakePopupText(const char* style, const char* position_table, int32_t flags, int32_t width,
                                            int32_t height) {
  return TextEntity2D::Create(style, position_table, flags, width, height);
}

std::shared_ptr<TextEntity2D> MakePopupTextAt(const char* style, const TVec2& point, int32_t flags, int32_t width,
                                              int32_t height) {
  return TextEntity2D::CreateAt(style, flags, point, width, height);
}

std::shared_ptr<Button2D> MakePopupButton(const char* style, const TVec2& point, const char* label_key,
                                          const char* command) {
  std::shared_ptr<Button2D> button = Button2D::Create(style, TString());
  if (!button) return nullptr;
  button->SetPosition(point);
  // Null leaves the label untouched, as for the rent pop-up's dodge button.
  if (label_key) button->SetLabelKey(label_key);
  button->command = command;
  return button;
}

void EnablePopupButton(const std::shared_ptr<Button2D>& button, bool enabled) {
  if (button) button->SetEnabled(enabled);
}

void AttachToPanel(const std::shared_ptr<StaticEntity2D>& panel, const std::shared_ptr<KVEntity>& child) {
  if (panel && child) panel->AddChild(child, true);
}

void ShowPopupPanel(const std::shared_ptr<StaticEntity2D>& panel, bool shown) {
  if (!panel) return;
  if (shown) {
    KVCollisionContext::Instance()->AddLayeredEntity(panel);
  } else {
    KVCollisionContext::Instance()->RemoveLayeredEntity(panel);
  }
}

TVec2 PopupCardPosition(const std::shared_ptr<StaticEntity2D>& panel) {
  // A panel at (200, 100) puts the card at (216, 148).
  const TVec2 local = panel ? panel->GetLocalPosition() : TVec2();
  return TVec2(local.x + kCardOffset.x, local.y + kCardOffset.y);
}
