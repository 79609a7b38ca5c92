/*
 * Runs a player's panel as a window. PostInit binds the layout's children by name and leaves the
 * panel hidden; SetPlayer then ties it to a player, places the sprites, fills it and shows it;
 * later calls to Refresh copy money, districts and jail state from the player. Glow, hover and
 * dice sprites are not child windows: PostDraw draws them over the panel. Presses arrive from
 * PanelAction or the script and go on to the listeners or the request manager. Labels and district
 * icons remember what they last showed to avoid needless work.
 */
#include "game/windows/player_view2.h"

#include <algorithm>

#include "engine/foundation/trace_log.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/animated_texture.h"
#include "engine/render/draw_params.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/shown_name.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/request_manager.h"
#include "game/view_interfaces/player_view_listener.h"
#include "game/windows/card_thumbnail.h"
#include "game/windows/card_window.h"
#include "game/windows/district_card.h"
#include "game/windows/fitted_name.h"
#include "game/windows/player_panel.h"
#include "game/windows/player_textures.h"
#include "game/windows/window_parts.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr const char* kOwner = "PlayerView2";
constexpr const char* kDiceSpriteAnimation = "game_animated/characters/dice/dice_fixed";

// One step serves all panels: when the Update of one panel meets a limit, the direction turns for
// the others too. It starts negative, so the first change is a fade.
float g_glow_step = -PlayerView2::kGlowStep;

template <class T>
T* BindPanelChild(TWindow* panel, const char* name) {
  return BindTypedChild<T>(panel, kOwner, name);
}

void SetImageTexture(TImage* image, const std::shared_ptr<TTexture>& texture) {
  if (image) image->SetImage(texture, 1.0f);
}

void PlaceSprite(const TSpritePtr& sprite, float x, float y) {
  // Row 2 is the translation, with 1 as its homogeneous part. Writing only this row keeps the
  // sprite's scale and rotation.
  if (sprite) sprite->GetDrawParams().matrix.row[2] = TVec3(TVec2(x, y), 1.0f);
}

void DrawSprite(const TSpritePtr& sprite) {
  if (sprite) sprite->Draw(TDrawParams(TVec2(), 1.0f, 1.0f, 0), -1);
}

TSpritePtr MakeDieSprite() {
  std::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(0);
  // Without the animation the sprite still exists, only with no texture, so both entries of
  // die_sprites_ are filled either way.
  if (TAnimatedTexturePtr texture = TAnimatedTexture::Get(kDiceSpriteAnimation, TString(), TString())) {
    sprite->SetTexture(texture);
  }
  sprite->SetVisible(false);
  return sprite;
}

TPoint TopLeftOnScreen(const TWindow* window) {
  if (!window) return TPoint();
  const TRect rect = window->GetScreenRect();
  return TPoint{rect.left, rect.top};
}

}  // namespace

PlayerView2::PlayerView2() : die_sprites_{MakeDieSprite(), MakeDieSprite()} {
  // Without a script state nothing is bound; the intervention button still works through its
  // PanelAction.
  if (lua_State* L = GetWindowScriptState()) bindings_.Add(L, "OnIntervention", this, &PlayerView2::OnIntervention);
}

PlayerView2::~PlayerView2() {
  // The buttons outlive the panel in the window tree's deletion queue.
  if (background_button_) background_button_->SetPanel(nullptr);
  // Each PanelAction holds its own raw pointer to this panel, apart from the one cleared above, so
  // a late press would otherwise reach a deleted panel.
  if (background_button_) background_button_->SetAction(nullptr);
  if (intervention_button_) intervention_button_->SetAction(nullptr);
}

TWindow* PlayerView2::Create() { return new PlayerView2(); }

float PlayerView2::GetGlowAlphaStep() { return g_glow_step; }

void PlayerView2::ResetGlowAlphaStep() { g_glow_step = -kGlowStep; }

void PlayerView2::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  background_button_ = BindPanelChild<PlayerPanel>(this, PanelAction::kBackgroundName);
  if (background_button_) {
    // Both buttons get the same kind of action; PanelAction::Run tells them apart by name.
    background_button_->SetAction(new PanelAction(this));
    background_button_->Hide();
  }
  intervention_button_ = BindPanelChild<TButton>(this, PanelAction::kInterventionName);
  if (intervention_button_) {
    // A provisional label: the seat is not known until SetPlayer.
    intervention_button_->SetLabel(kInterventionLabels[0]);
    intervention_button_->SetAction(new PanelAction(this));
    intervention_button_->Hide();
  }
  name_text_ = BindPanelChild<TText>(this, "player_name_text");
  name_panel_ = BindPanelChild<TImage>(this, "player_name_panel");
  cash_text_ = BindPanelChild<TText>(this, "player_cashvalue_text");
  net_worth_text_ = BindPanelChild<TText>(this, "player_networthvalue_text");
  mover_ = BindPanelChild<TImage>(this, "player_mover");
  frame_ = BindPanelChild<TImage>(this, "player_frame");
  prison_icon_ = BindPanelChild<TImage>(this, "mover_prison_icon");
  taxi_button_ = BindChild(this, kOwner, "btn_taxi");
  for (int i = 0; i < kCardIconCount; ++i) card_icons_[i] = BindPanelChild<CardThumbnail>(this, kCardIconNames[i]);
  for (int i = 0; i < kDistrictIconCount; ++i) {
    district_icons_[i] = BindPanelChild<CardThumbnail>(this, kDistrictIconNames[i]);
  }
  dice_panel_ = BindChild(this, kOwner, "player_dice_panel");
  die1_ = BindPanelChild<TImage>(this, "player_die1");
  die2_ = BindPanelChild<TImage>(this, "player_die2");
  intervention_icon_ = BindChild(this, kOwner, "intervention_icon");
  inactive_marker_ = BindChild(this, kOwner, "inactive_marker");

  // The casts give the list one element type; TImage and TWindow pointers mixed would not deduce.
  for (TWindow* window : {static_cast<TWindow*>(prison_icon_), taxi_button_, dice_panel_, static_cast<TWindow*>(die1_),
                          static_cast<TWindow*>(die2_), intervention_icon_, inactive_marker_}) {
    SetWindowShown(window, false);
  }
  for (CardThumbnail* icon : card_icons_) SetWindowShown(icon, false);
  ShowDiceSprites(false);
  Hide();
  StartAnimation(kPulseIntervalMs, true, true, false);
}

// Call this after PostInit, since it fills the children bound there. A null player stores the
// index and sets the button label, then leaves the rest of the panel as it was. The name plate and
// glow pictures follow the index argument, the icon frame the player's own index.
void PlayerView2::SetPlayer(int index, Player* player) {
  index_ = index;
  player_ = player;
  if (intervention_button_ && index >= 0 && index < static_cast<int>(kInterventionLabels.size())) {
    intervention_button_->SetLabel(kInterventionLabels[static_cast<size_t>(index)]);
  }
  if (!player) return;
  // A name is plain text: a "<" in it opens no tag.
  SetFittedName(name_text_, SeatName(*player));
  SetImageTexture(name_panel_, TTexture::Get(TString::Format("hud/ico_playername_0%d", index + 1), 0));

  // The sprites are drawn in the panel's own viewport (PostDraw): their
  // places are the screen places made relative to the panel. A picture is
  // drawn centred on its sprite's place.
  const TRect own = GetScreenRect();
  if (TWindow* panel = BindChild(this, kOwner, "player_panel")) {
    const TRect rect = panel->GetScreenRect();
    // With the window's left edge at 90, and player_panel at 100 and 200 wide, the centre is 10 +
    // 100 = 110 in the window's own coordinates.
    const float centre_x = static_cast<float>(rect.left - own.left) + static_cast<float>(RectWidth(rect)) * 0.5f;
    const float centre_y = static_cast<float>(rect.top - own.top) + static_cast<float>(RectHeight(rect)) * 0.5f;
    glow_ = TSprite::Create(0, TTexture::Get(TString::Format("hud/ico_panelselected_0%d", index + 1), 0));
    hover_ = TSprite::Create(0, TTexture::Get("hud/ico_panelselected", 0));
    for (const TSpritePtr& sprite : {glow_, hover_}) {
      // Both stay hidden until SetSelected or ShowHoverSprite turns them on.
      sprite->SetVisible(false);
      PlaceSprite(sprite, centre_x, centre_y);
    }
  }
  // From here on hover reaches this panel; presses were already routed by the actions set in
  // PostInit.
  if (background_button_) background_button_->SetPanel(this);
  for (size_t i = 0; i < die_sprites_.size(); ++i) {
    const TPoint corner = TopLeftOnScreen(i == 0 ? die1_ : die2_);
    PlaceSprite(die_sprites_[i], static_cast<float>(corner.x - own.left), static_cast<float>(corner.y - own.top));
  }
  // PostInit left the card icons hidden, so this counts up from none: two taxi cards show kTaxi1,
  // then kTaxi2.
  for (const Card* card : player->GetCards()) ShowPart(card->GetType());
  SetImageTexture(mover_, GetPlayerIconTexture(static_cast<int>(player->GetData()->mover_type()), 1));
  SetImageTexture(frame_, GetIconFrameTexture(player->GetIndex()));
  // Filled before it is shown, so the panel does not appear with the layout's placeholder values.
  Refresh();
  Show();
}

int32_t PlayerView2::GetCash() const { return player_ ? player_->GetMoney() : 0; }

void PlayerView2::SetCash(int32_t amount) {
  SetMoneyLabel(cash_text_, amount, &shown_cash_);
  // The net worth is read from the player and not worked out from amount. A caller that shows a
  // cash amount the player does not have yet still gets the player's present net worth.
  if (player_) SetNetWorth(player_->GetWorth());
}

void PlayerView2::SetNetWorth(int32_t amount) { SetMoneyLabel(net_worth_text_, amount, &shown_net_worth_); }

// Formatting the label costs more than the rest of a refresh: an amount
// the label already shows is left as it is.
void PlayerView2::SetMoneyLabel(TText* text, int32_t amount, std::optional<int32_t>* shown) {
  // An empty optional equals no amount, so the first value is set even when it is 0. The label
  // itself is not read back: code that sets it by another way must also reset the optional.
  if (!text || *shown == amount) return;
  text->SetLabel(MoneyLabel(amount));
  *shown = amount;
}

// SetCash brings the net worth along. Special cards are not read again here; their icons change
// through ShowPart and HidePart.
void PlayerView2::Refresh() {
  if (!player_) return;
  SetCash(player_->GetMoney());
  RefreshDistrictIcons();
  ShowPrisonIcon(player_->GetData()->in_jail());
}

// Only the icons whose picture or visibility differs from what they show
// are set: most refreshes change nothing on most panels.
void PlayerView2::RefreshDistrictIcons() {
  // Each entry points into the district_pictures_ cache, which saves copying shared pointers. A
  // null entry means the player does not own that district.
  std::array<const std::shared_ptr<TTexture>*, kDistrictIconCount> pictures{};
  for (const District* district : player_->GetDistricts()) {
    // A null district takes the id -1 and is logged and skipped like an id without an icon.
    const int id = district ? district->GetId() : -1;
    if (id < 0 || id >= kDistrictIconCount) {
      TraceLog("PlayerView2: no icon for district %d\n", id);
      continue;
    }
    const bool mortgaged = district->IsMortgaged();
    // Each district has two cached pictures, slot 0 for normal and slot 1 for mortgaged. A slot is
    // filled on first use, and a lookup that gave null is tried again at the next refresh.
    std::shared_ptr<TTexture>& picture = district_pictures_[static_cast<size_t>(id)][mortgaged ? 1 : 0];
    if (!picture) {
      // The colour's picture: the icon's name less its number.
      const TString own = kDistrictIconNames[static_cast<size_t>(id)];
      // Exactly one character is cut, so icon names must end in a single digit. Icons that differ
      // only in that digit then ask for the same texture.
      TString name = TString("hud/") + own.Substr(0, own.Length() - 1);
      if (mortgaged) name = name + "_m";
      picture = TTexture::Get(name, 0);
    }
    pictures[static_cast<size_t>(id)] = &picture;
  }
  for (size_t id = 0; id < district_icons_.size(); ++id) {
    CardThumbnail* icon = district_icons_[id];
    if (!icon) continue;
    const std::shared_ptr<TTexture>* picture = pictures[id];
    if (!picture) {
      if (icon->IsShown()) icon->Hide();
      continue;
    }
    // The layout's own picture is not one the panel set: its size may
    // differ, so the first setting always goes through.
    const TTexture* set = picture->get();
    // The remembered pointer is only compared, not dereferenced. The icon's texture and scale are
    // checked as well, so a change made directly on the icon is put right at the next refresh. A
    // null picture is set every time.
    if (!set || shown_district_pictures_[id] != set || icon->GetTexture().get() != set || icon->GetScale() != 1.0f) {
      icon->SetImage(*picture, 1.0f);
      shown_district_pictures_[id] = set;
    }
    if (!icon->IsShown()) icon->Show();
  }
}

// A null window, or one of another kind, binds a null card. Icons of districts the player does not
// own are bound too, so they are ready when Refresh shows them.
void PlayerView2::BindDistrictThumbnails(TWindow* district_card) {
  DistrictCard* card = district_card && district_card->IsKindOf(DistrictCard::GetFactory())
                           ? static_cast<DistrictCard*>(district_card)
                           : nullptr;
  GameModel* model = player_ ? player_->GetModel() : nullptr;
  for (int id = 0; id < kDistrictIconCount; ++id) {
    CardThumbnail* icon = district_icons_[static_cast<size_t>(id)];
    if (!icon) continue;
    icon->SetDistrictCard(card);
    icon->SetDistrict(model ? model->GetDistrictById(id) : nullptr);
  }
}

// Both jail icons show the first jail-exit card, both taxi icons the first
// taxi card.
void PlayerView2::BindCardThumbnails(TWindow* card_window) {
  // Entry i is the card type of card_icons_[i], so this order must match kCardIconNames.
  static constexpr std::array<int, kCardIconCount> kIconCardTypes = {kCardGetOutOfJail, kCardGetOutOfJail,
                                                                     kCardRentDodge,    kCardTaxi,
                                                                     kCardTaxi,         kCardTaxDodge};
  CardWindow* window = card_window && card_window->IsKindOf(CardWindow::GetFactory())
                           ? static_cast<CardWindow*>(card_window)
                           : nullptr;
  GameModel* model = player_ ? player_->GetModel() : nullptr;
  for (int i = 0; i < kCardIconCount; ++i) {
    CardThumbnail* icon = card_icons_[static_cast<size_t>(i)];
    if (!icon) continue;
    icon->SetCardWindow(window);
    // The card is looked up in the model, not among the player's cards, so the binding does not
    // depend on what the player holds.
    icon->SetCard(model ? model->FindCardOfType(kIconCardTypes[static_cast<size_t>(i)], 0) : nullptr);
  }
}

void PlayerView2::SetThumbnailsActive(bool active) {
  for (CardThumbnail* icon : card_icons_) {
    if (icon) icon->SetActive(active);
  }
  for (CardThumbnail* icon : district_icons_) {
    if (icon) icon->SetActive(active);
  }
}

// Glow and intervention button are opposites here, but deselecting only asks for the button:
// ShowInterventionButton still hides it for a computer player.
void PlayerView2::SetSelected(bool selected) {
  if (glow_) glow_->SetVisible(selected);
  ShowInterventionButton(!selected);
}

void PlayerView2::SetActive(bool active) {
  // Activating only removes the marker. The dice, glow and button changed by deactivating are not
  // restored here; SetSelected and the dice calls set them again.
  if (active) {
    SetWindowShown(inactive_marker_, false);
    return;
  }
  SetWindowShown(inactive_marker_, true);
  HideDice();
  if (glow_) glow_->SetVisible(false);
  ShowInterventionButton(true);
}

// Fills the pair in order. When both are shown already, a further card changes nothing.
void PlayerView2::ShowOneOf(int first, int second) {
  TWindow* icon = Icon(first);
  if (icon && icon->IsShown()) icon = Icon(second);
  SetWindowShown(icon, true);
}

// Tries the second icon first, the reverse of ShowOneOf, so that a single remaining card is shown
// by the first icon.
void PlayerView2::HideOneOf(int first, int second) {
  TWindow* icon = Icon(second);
  if (!icon || !icon->IsShown()) icon = Icon(first);
  SetWindowShown(icon, false);
}

void PlayerView2::ShowPart(int card_type) {
  switch (card_type) {
    case kCardRentDodge:
      SetWindowShown(Icon(kRentDodge), true);
      break;
    case kCardTaxDodge:
      SetWindowShown(Icon(kTaxDodge), true);
      break;
    case kCardTaxi:
      ShowOneOf(kTaxi1, kTaxi2);
      break;
    case kCardGetOutOfJail:
      ShowOneOf(kJail1, kJail2);
      break;
    default:
      break;
  }
}

void PlayerView2::HidePart(int card_type) {
  switch (card_type) {
    case kCardRentDodge:
    case kCardTaxDodge:
      SetWindowShown(Icon(kRentDodge), false);
      SetWindowShown(Icon(kTaxDodge), false);
      break;
    case kCardTaxi:
      HideOneOf(kTaxi1, kTaxi2);
      break;
    case kCardGetOutOfJail:
      HideOneOf(kJail1, kJail2);
      break;
    default:
      break;
  }
}

// Sets the button both ways: without a taxi card it is hidden, and the result tells the caller
// which happened.
bool PlayerView2::ShowTaxiButton() {
  const bool has_taxi = player_ && player_->FindCard(kCardTaxi) != nullptr;
  SetWindowShown(taxi_button_, has_taxi);
  return has_taxi;
}

void PlayerView2::HideTaxiButton() { SetWindowShown(taxi_button_, false); }

// Reading clears the flag, so one press is reported once.
bool PlayerView2::TakeTaxiPressed() {
  const bool pressed = taxi_pressed_;
  taxi_pressed_ = false;
  return pressed;
}

TPoint PlayerView2::GetTaxiButtonPosition() const { return TopLeftOnScreen(taxi_button_); }

std::shared_ptr<TTexture> PlayerView2::DieFace(int value) {
  // A value outside the cache would index past its ends, so it goes straight to the texture
  // lookup. Value 1 uses slot 0.
  if (value < 1 || value > static_cast<int>(die_faces_.size())) return GetDiceTexture(value);
  std::shared_ptr<TTexture>& face = die_faces_[static_cast<size_t>(value - 1)];
  if (!face) face = GetDiceTexture(value);
  return face;
}

void PlayerView2::ShowDiceValues(int die1, int die2) {
  SetWindowShown(dice_panel_, true);
  SetImageTexture(die1_, DieFace(die1));
  SetImageTexture(die2_, DieFace(die2));
  SetWindowShown(die1_, true);
  SetWindowShown(die2_, true);
}

void PlayerView2::ShowRolledDice() {
  if (!player_) return;
  int die1 = 0;
  int die2 = 0;
  player_->GetDice(&die1, &die2);
  ShowDiceValues(die1, die2);
}

// Hides the die windows only; the animated dice are switched separately by ShowDiceSprites.
void PlayerView2::HideDice() {
  SetWindowShown(dice_panel_, false);
  SetWindowShown(die1_, false);
  SetWindowShown(die2_, false);
}

void PlayerView2::ShowDiceSprites(bool shown) {
  for (const TSpritePtr& sprite : die_sprites_) {
    if (sprite) sprite->SetVisible(shown);
  }
}

void PlayerView2::ShowInterventionButton(bool shown) {
  if (!intervention_button_) return;
  // Showing this button hides the background button, but hiding it does not bring the background
  // back; that takes ShowPanelButton. Without a player, or with a computer player, a request to
  // show hides the button instead.
  if (shown && player_ && !player_->GetOwnComputerPlayer()) {
    intervention_button_->Show();
    SetWindowShown(background_button_, false);
  } else {
    intervention_button_->Hide();
  }
}

void PlayerView2::ShowPanelButton(bool shown) { SetWindowShown(background_button_, shown); }

void PlayerView2::ShowInterventionIcon() { SetWindowShown(intervention_icon_, true); }

void PlayerView2::HideInterventionIcon() { SetWindowShown(intervention_icon_, false); }

void PlayerView2::ShowPrisonIcon(bool shown) { SetWindowShown(prison_icon_, shown); }

void PlayerView2::HideMover() { SetWindowShown(mover_, false); }

TImage* PlayerView2::GetMoverImage() const { return mover_; }

void PlayerView2::ShowPanel(bool shown) { SetWindowShown(this, shown); }

TPoint PlayerView2::GetMoneyAnchor() const {
  // FindChild is not const, hence the cast; nothing is changed through it.
  TWindow* panel = const_cast<PlayerView2*>(this)->FindChild("player_panel", -1);
  if (!panel) return TPoint();
  const TRect rect = panel->GetScreenRect();
  const int32_t width = RectWidth(rect);
  const int32_t height = RectHeight(rect);
  // For a rectangle with left 50, width 120, top 100 and bottom 300, this gives x 110 and y 200
  // less kMoneyAnchorRise.
  return TPoint{rect.left + width / 2, rect.bottom - height / 2 - kMoneyAnchorRise};
}

void PlayerView2::AddListener(PlayerViewListener* listener) {
  // Listeners are raw pointers, so each must be removed before it is destroyed. Duplicates are not
  // filtered: one added twice is told twice, and RemoveListener drops both entries.
  if (listener) listeners_.push_back(listener);
}

void PlayerView2::RemoveListener(PlayerViewListener* listener) { std::erase(listeners_, listener); }

void PlayerView2::NotifyPanelClicked() {
  // Presses on the panel of a player who is not active are dropped.
  if (!player_ || !player_->IsActive()) return;
  // A listener may leave (or make another leave) while it is told: the
  // copy keeps the walk valid, the check skips those gone.
  const std::vector<PlayerViewListener*> listeners = listeners_;
  for (PlayerViewListener* listener : listeners) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
    listener->OnPlayerPanelClicked(this);
  }
}

// Reached from the script binding and from PanelAction alike, so the conditions are checked here
// and not left to the button's visibility.
void PlayerView2::OnIntervention() {
  if (!player_ || player_->GetOwnComputerPlayer()) return;
  GameModel* model = player_->GetModel();
  const int index = player_->GetIndex();
  if (!model || index < 0 || index >= model->GetPlayerCount()) return;
  Player* seated = model->GetPlayer(index);
  // The player seated at this index in the model is checked too, as it need not be the object this
  // panel holds.
  if (!seated || seated->GetOwnComputerPlayer()) return;
  RequestManager* requests = model->GetRequestManager();
  if (!requests) return;
  // The result picks the icon's state, so icon and request change together: a second press takes
  // back the first.
  if (requests->ToggleRequest(index)) {
    ShowInterventionIcon();
  } else {
    HideInterventionIcon();
  }
}

void PlayerView2::ShowHoverSprite(bool shown) {
  if (hover_) hover_->SetVisible(shown);
}

bool PlayerView2::Update() {
  // The glow sprite is made in SetPlayer, so before that there is nothing to pulse.
  if (!glow_) return true;
  // The limits are tested before the step is added, so alpha can pass one by less than a step.
  // With a step of 0.1, a rising 0.95 becomes 1.05, and the next call turns it back to 0.95.
  if (glow_alpha_ >= 1.0f) {
    g_glow_step = -kGlowStep;
  } else if (glow_alpha_ < kGlowMinimumAlpha) {
    g_glow_step = kGlowStep;
  }
  glow_alpha_ += g_glow_step;
  glow_->GetDrawParams().alpha = glow_alpha_;
  return true;
}

void PlayerView2::PostDraw() {
  // The base class draws first, so the sprites lie over what it draws. Among them the glow is
  // lowest, then the hover picture, then the dice.
  TWindow::PostDraw();
  TRenderer* renderer = TRenderer::Existing();
  // End2d must run only if Begin2d succeeded here, which bracket remembers.
  const bool bracket = renderer && renderer->Begin2d();
  DrawSprite(glow_);
  DrawSprite(hover_);
  for (const TSpritePtr& sprite : die_sprites_) DrawSprite(sprite);
  if (bracket) renderer->End2d();
}

// There is no range check: icon must be a valid index into card_icons_. The result is null when
// the layout lacks that icon.
TWindow* PlayerView2::Icon(int icon) const { return card_icons_[static_cast<size_t>(icon)]; }
