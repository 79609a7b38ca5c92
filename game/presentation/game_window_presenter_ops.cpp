#include "game/presentation/game_window.h"

#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "game/base/kestrane_button.h"
#include "game/base/local_text.h"
#include "game/base/shown_name.h"
#include "game/presentation/advisor.h"
#include "game/presentation/game_window_lookup.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/windows/player_view.h"

// ---------------------------------------------------------------------------
// [SECTION] Operations for the presenters
// ---------------------------------------------------------------------------

void GameWindow::SetAdvisorPortrait(int kind) {
  if (Advisor* advisor = GetAdvisor()) advisor->SetPortrait(kind);
}

void GameWindow::ClearAdvisorMessages() {
  if (Advisor* advisor = GetAdvisor()) advisor->ClearMessages();
}

PlayerView2Interface* GameWindow::GetPlayerPanel(int player_index) const {
  if (player_index < 0 || player_index >= GetPlayerPanelCount()) return nullptr;
  return panels_[static_cast<size_t>(player_index)];
}

void GameWindow::SelectPlayerPanel(int player_index) {
  GameModel* model = Model();
  for (int i = 0; model && i < model->GetPlayerCount(); ++i) {
    if (PlayerView2Interface* panel = GetPlayerPanel(i)) panel->SetSelected(i == player_index);
  }
}

void GameWindow::ShowPlayerPanels(bool show) {
  GameModel* model = Model();
  for (int i = 0; model && i < model->GetPlayerCount(); ++i) {
    auto* window = dynamic_cast<TWindow*>(GetPlayerPanel(i));
    if (!window) continue;
    if (show) {
      window->Show();
    } else {
      window->Hide();
    }
  }
}

// The sprite panels first, then the panel windows.
void GameWindow::RefreshPlayerViews() {
  for (const std::unique_ptr<PlayerView>& view : player_views_) view->Refresh();
  for (PlayerView2Interface* panel : panels_) panel->Refresh();
}

void GameWindow::AddPlayerViewListener(PlayerViewListener* listener) {
  for (int i = 0; i < 4; ++i) {
    if (PlayerView2Interface* panel = GetPlayerPanel(i)) panel->AddListener(listener);
  }
}

void GameWindow::RemovePlayerViewListener(PlayerViewListener* listener) {
  for (int i = 0; i < 4; ++i) {
    if (PlayerView2Interface* panel = GetPlayerPanel(i)) panel->RemoveListener(listener);
  }
}

void GameWindow::AddOverlaySprite(const TSpritePtr& sprite) {
  if (sprite) overlay_sprites_.push_back(sprite);
}

void GameWindow::RemoveOverlaySprite(const TSpritePtr& sprite) { std::erase(overlay_sprites_, sprite); }

void GameWindow::AttachBoardHUD() {
  if (!hud_) return;
  AddInputListener(hud_.get());
  if (BoardInputManagerInterface* input = board_ ? board_->GetInputManager() : nullptr) {
    input->AddDistrictListener(hud_.get());
    input->AddSpaceListener(hud_.get());
  }
  hud_->SetActive(true);
}

void GameWindow::DetachBoardHUD() {
  if (!hud_) return;
  RemoveInputListener(hud_.get());
  if (BoardInputManagerInterface* input = board_ ? board_->GetInputManager() : nullptr) {
    input->RemoveDistrictListener(hud_.get());
    input->RemoveSpaceListener(hud_.get());
  }
  hud_->SetActive(false);
}

// The notices lie over the board, light on light ground in places: an ink
// outline, as the turn banner has, keeps them readable.
void GameWindow::ShowText(TText* text, const TString& label, const TVec4& color) {
  if (!text) return;
  text->SetLabel(label.IsEmpty() ? label : TString("<outline color=\"333f3b\" size=\"3\">") + label + "</outline>");
  text->SetColor(color);
  text->Show();
}

void GameWindow::ShowUpperText(const TString& text, const TVec4& color) { ShowText(upper_text_, text, color); }

namespace {
// The banner's box is taller than its line: raised this much, the line
// starts just under the strip.
constexpr int32_t kBannerUnderStripRise = 6;
// The banner's box, and what a second line of its text adds above it.
constexpr int32_t kBannerLineHeight = 40;
constexpr int32_t kBannerSecondLine = 28;
}  // namespace

void GameWindow::ShowLowerText(const TString& text, const TVec4& color) {
  lower_instruction_ = TString();
  ShowText(lower_text_, text, color);
  PlaceLowerText();
}

void GameWindow::ShowLowerInstruction(const TString& text, const TVec4& color) {
  ShowLowerText(text, color);
  lower_instruction_ = text;
}

void GameWindow::PlaceLowerText() {
  if (!lower_text_ || !lower_text_->IsShown()) return;
  // An auction's strip lies over the banner's place: while it shows (a bid
  // refused is said then), the banner's line stands between the strip and
  // the action bar's labels.
  const TWindow* strip = GetBoundWindow("auctiondialog");
  int32_t top = strip != nullptr && strip->IsShown() ? strip->GetRect().bottom - kBannerUnderStripRise : lower_text_top_;
  // The advisor's bubble reaches into the banner's row: the banner keeps its
  // row, beside the advisor, and a line too wide there takes a second line
  // above it. Raised over the board it would jump whenever the advisor came
  // or went.
  int32_t left = 0;
  int32_t right = GetRect().right - GetRect().left;
  int32_t height = kBannerLineHeight;
  const Advisor* advisor = GetAdvisor();
  if (advisor != nullptr && advisor->IsShown()) {
    const TRect bubble = advisor->GetRect();
    if (bubble.top < top + height && bubble.bottom > top) {
      if (bubble.left + bubble.right < left + right) {
        left = bubble.right;
      } else {
        right = bubble.left;
      }
      top -= kBannerSecondLine;
      height += kBannerSecondLine;
    }
  }
  const TRect& at = lower_text_->GetRect();
  if (at.left != left || at.top != top) lower_text_->SetPosition(left, top);
  if (at.right - at.left != right - left || at.bottom - at.top != height) {
    lower_text_->SetSize(right - left, height);
    // Its line breaks at the new width.
    if (TTextLayout* layout = lower_text_->GetLayout()) layout->SetSize(right - left, height);
  }
}

void GameWindow::HideUpperText() {
  if (upper_text_) upper_text_->Hide();
}

void GameWindow::HidePlayerTurnText() {
  if (player_turn_text_) player_turn_text_->Hide();
}

void GameWindow::ShowPlayerTurnText() {
  GameModel* model = Model();
  Player* player = model ? model->GetCurrentPlayer() : nullptr;
  if (!player || !player_turn_text_) return;
  const TString text = LocalText("ui.ingame.playerturn", ShownUpperName(*player));
  player_turn_text_->SetLabel(TString("<outline color=\"333f3b\" size=\"3\">") + text + "</outline>");
  player_turn_text_->Show();
}

void GameWindow::SetFade(bool on, bool over) {
  (over ? over_fade_state_ : fade_state_) = on ? kFadingIn : kFadingOut;
}

// The generic dialog of the in-game windows asks the question once it
// exists: the player's name as the title, the key's text as the body, "OK"
// and "Cancel".
bool GameWindow::ConfirmSpending(int32_t amount, Player* player) {
  if (!player || player->GetOwnComputerPlayer()) return false;
  const int32_t money = player->GetMoney();
  if (money <= 0) return false;
  const int32_t worth = player->GetWorth();
  if (amount <= worth && amount <= money) return false;
  if (views_.generic_dialog) {
    views_.generic_dialog->Setup(ShownName(*player),
                                 LocalText(amount <= worth ? "negbal.money" : "negbal.worth"),
                                 LocalText("common.ok.label"), LocalText("common.cancel.label"));
  }
  return true;
}

void GameWindow::ShowSelectCancel(bool show, int kind) {
  TWindow* button = FindChild("select_district_cancel", -1);
  if (!button) return;
  if (select_cancel_slot_ != 0 && views_.action_bar) views_.action_bar->CoverSlot(select_cancel_slot_, false);
  select_cancel_slot_ = 0;
  if (!show || kind < 0 || kind > kSelectCancelTaxi) {
    button->Hide();
    return;
  }
  const char* format = kind == kSelectCancelTaxi ? "hud/btn_taxiundo_0%d" : "hud/btn_undo_0%d";
  for (int i = 0; i < 3; ++i) {
    TImage* image = FindTyped<TImage>(button, TString::Format("image%d", i).CStr());
    std::shared_ptr<TTexture> texture = TTexture::Get(TString::Format(format, i + 1));
    // A missing picture keeps the button's look and size.
    if (!image || !texture) continue;
    image->SetImage(texture, 1.0f);
    if (i == 0) button->SetSize(texture->GetWidth(), texture->GetHeight());
  }
  // At the control that started the selection: the action bar's button of
  // the choice, or the current player's taxi button. Placement 0 (the
  // earthquake card's choice, which may be cancelled) leaves it where it
  // stands: hidden, a human could not cancel what the rules let him.
  static constexpr int kBarButtonOfKind[kSelectCancelTaxi] = {7, 8, 4, 2, 5};
  const TRect& size = button->GetRect();
  const int32_t width = size.right - size.left;
  const int32_t height = size.bottom - size.top;
  const TWindow* bar = GetBoundWindow("actionbarview");
  if (kind >= 1 && kind < kSelectCancelTaxi && views_.action_bar && bar) {
    // Taller than the bar's buttons: centred on the button's slot and
    // within the bar, so the screen's edge cuts nothing of it.
    const TPoint point = views_.action_bar->GetButtonPosition(kBarButtonOfKind[kind - 1]);
    int32_t slot_width = width;
    for (const TWindow* child : bar->GetChildren()) {
      const TRect at = child->GetScreenRect();
      if (at.left == point.x && at.top == point.y) slot_width = at.right - at.left;
    }
    const TRect strip = bar->GetScreenRect();
    button->SetPosition(point.x + (slot_width - width) / 2, (strip.top + strip.bottom - height) / 2);
    // The button's greyed look would frame the cancel.
    select_cancel_slot_ = kBarButtonOfKind[kind - 1];
    views_.action_bar->CoverSlot(select_cancel_slot_, true);
  } else if (kind == kSelectCancelTaxi) {
    GameModel* model = Model();
    if (PlayerView2Interface* panel = model ? GetPlayerPanel(model->GetCurrentPlayerId()) : nullptr) {
      const TPoint point = panel->GetTaxiButtonPosition();
      button->SetPosition(point.x, point.y);
    }
  }
  // Its hint half its height in from its left: below it, or above it on
  // the action bar, whose foot is the screen's.
  if (button->IsKindOf(KestraneButton::GetFactory())) {
    const TRect& at = button->GetRect();
    const bool on_bar = bar && at.bottom > bar->GetScreenRect().top;
    const int32_t hint_y = on_bar ? at.top - height / 2 : at.top + height * 3 / 2;
    static_cast<KestraneButton*>(button)->SetTooltipOffset(TPoint{at.left + height / 2, hint_y});
  }
  button->Show();
}

bool GameWindow::IsFirstPlayerComputer() const {
  GameModel* model = Model();
  Player* first = model ? model->GetPlayer(0) : nullptr;
  return first && first->GetOwnComputerPlayer() != nullptr;
}
