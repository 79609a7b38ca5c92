/*
 * Presents a player by name, token and frame and passes a button press on as an action code. A
 * press only stores the code in action_ and leaves the dialog open; TakeAction hands the code over
 * and clears it.
 */
#include "game/windows/intervention_dialog.h"

#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/shown_name.h"
#include "game/rules/choice_commands.h"
#include "game/rules/player.h"
#include "game/windows/fitted_name.h"
#include "game/windows/player_textures.h"
#include "game/windows/window_parts.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr const char* kInterventionOwner = "InterventionDialog";

}  // namespace

InterventionDialog::InterventionDialog() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnInterventionButtonDeal", this, &InterventionDialog::OnDeal);
    bindings_.Add(L, "OnInterventionButtonMortgage", this, &InterventionDialog::OnMortgage);
    bindings_.Add(L, "OnInterventionButtonDone", this, &InterventionDialog::OnDone);
  }
}

InterventionDialog::~InterventionDialog() = default;

TWindow* InterventionDialog::Create() { return new InterventionDialog(); }

void InterventionDialog::PostInit(TWindowStyle* style) {
  (void)style;
  title_ = BindTypedChild<TText>(this, kInterventionOwner, "intervention_title");
  icon_ = BindTypedChild<TImage>(this, kInterventionOwner, "intervention_icon");
  icon_frame_ = BindTypedChild<TImage>(this, kInterventionOwner, "intervention_iconframe");
  Hide();
}

void InterventionDialog::Show(const Player* player) {
  // A press left over from an earlier opening must not count as an answer to this one.
  action_ = 0;
  TWindow::Show();
  if (!player) return;
  SetFittedName(title_, SeatName(*player));
  // The token picture follows the player's mover type, while the frame below goes by the player's
  // index.
  if (icon_) icon_->SetImage(GetPlayerIconTexture(static_cast<int>(player->GetData()->mover_type()), 1), 1.0f);
  if (icon_frame_) icon_frame_->SetImage(GetIconFrameTexture(player->GetIndex()), 1.0f);
}

// Meant for polling: after one press on the deal button the first call returns kActionDeal and the
// next returns 0, which means nothing was pressed.
uint32_t InterventionDialog::TakeAction() {
  const uint32_t action = action_;
  action_ = 0;
  return action;
}

// The code is assigned, not combined, so of two presses between polls the later one counts.
void InterventionDialog::OnDeal() { action_ = kActionDeal; }
void InterventionDialog::OnMortgage() { action_ = kActionMortgage; }
void InterventionDialog::OnDone() { action_ = kActionEndIntervention; }
