/*
 * Runs the pop-up from the tick loop. Show fills in the texts, starts the sprite and joins the
 * live tick controller; Tick then watches the sprite, and Hide takes the window and shade down,
 * leaves the controller and calls the done handler. The shown state is the guard: a hidden pop-up
 * neither hides again nor reports again. PostDraw draws the sprite directly, since it is no child
 * window.
 */
#include "game/windows/achievement_popup.h"

#include <algorithm>
#include <vector>

#include "engine/render/animated_sprite.h"
#include "engine/render/animated_texture.h"
#include "engine/render/draw_params.h"
#include "engine/render/markup.h"
#include "engine/render/renderer.h"
#include "engine/windows/text.h"
#include "game/base/tick_controller.h"
#include "game/windows/window_parts.h"

namespace {

constexpr const char* kPopupOwner = "AchievementPopup";

}  // namespace

AchievementPopup::~AchievementPopup() {
  // Leaving first keeps the controller from holding a pointer to a destroyed listener.
  LeaveTicks();
  // Going while shown (the screen closed under it) still ends the
  // notification: the achievement manager shows nothing else until told.
  if (IsShown() && done_) done_();
}

TWindow* AchievementPopup::Create() { return new AchievementPopup(); }

void AchievementPopup::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  player_name_ = BindTypedChild<TText>(this, kPopupOwner, "player_name");
  achievement_text_ = BindTypedChild<TText>(this, kPopupOwner, "achievement_text");
  sprite_ = TAnimatedSprite::Create(0);
  if (sprite_) {
    sprite_->SetVisible(true);
    sprite_->GetDrawParams().matrix.row[2] = TVec3(TVec2(0, 0), 1.0f);
  }
  // This is the full Hide, so if the window starts out shown, a handler set before PostInit is
  // called here.
  Hide();
}

void AchievementPopup::Show(const TString& player_name, int achievement_id) {
  TWindow::Show();
  // The label reads markup, so the name is escaped to show as typed.
  if (player_name_) player_name_->SetLabel(LocalText("achievement.unlocked", EscapeMarkup(player_name)));
  SetTitle(achievement_id);
  // The medal is a large picture that most games never show: it loads with
  // the first pop-up and stays for the next.
  if (sprite_ && !sprite_->GetAnimatedTexture()) {
    sprite_->SetTexture(TAnimatedTexture::Get(kAnimation, TString(), TString()));
  }
  if (sprite_) sprite_->Play("DoAnim");
  SetWindowShown(Shade(), true);
  TickController* ticks = TickController::Current();
  if (ticks) {
    const std::vector<TickListener*> listeners = ticks->GetListeners();
    if (std::find(listeners.begin(), listeners.end(), this) == listeners.end()) ticks->AddListener(this);
  }
}

void AchievementPopup::SetTitle(int achievement_id) {
  if (achievement_text_) {
    // The ids count from 0 but the text keys from 01: id 0 reads "achievement.title.01", id 11
    // "achievement.title.12".
    achievement_text_->SetLabel(LocalText(TString::Format("achievement.title.%02d", achievement_id + 1).CStr()));
  }
}

void AchievementPopup::Hide() {
  if (!IsShown()) return;
  SetWindowShown(Shade(), false);
  TWindow::Hide();
  LeaveTicks();
  // The handler runs last, when the pop-up is already hidden and off the tick list, so it may call
  // Show for the next unlock without this Hide undoing it.
  if (done_) done_();
}

void AchievementPopup::Tick() {
  // Without a sprite the first tick ends the pop-up, so the notification still finishes.
  if (!sprite_ || !sprite_->IsPlaying(-1)) Hide();
}

void AchievementPopup::PostDraw() {
  TRenderer* renderer = TRenderer::Existing();
  if (!sprite_ || !renderer) return;
  // A 2D pass already open belongs to the caller; only one begun here is ended here.
  const bool opened = !renderer->IsIn2d() && renderer->Begin2d();
  sprite_->Draw(TDrawParams(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
  if (opened) renderer->End2d();
}

void AchievementPopup::LeaveTicks() {
  // The controller may have gone before the pop-up (the game object's).
  if (TickController* ticks = TickController::Current()) ticks->RemoveListener(this);
}

TWindow* AchievementPopup::Shade() const {
  TWindow* parent = GetParent();
  return parent ? parent->FindChild(kShadeName, -1) : nullptr;
}
