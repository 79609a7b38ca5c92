#pragma once
// PlayerView2: a player's panel on the game screen (window type
// "PlayerView"): name plate, cash and net worth, token and frame, the held
// special cards, the owned districts, jail, the last throw and the inactive
// marker; the taxi button, the intervention button and a clickable
// background. The layout places one per seat under "playerpanels"; the
// game screen binds panel i to player i, the presenters drive and poll it.
//
// The selected panel's glow pulses on a 16 ms window animation. Children
// are bound by name at PostInit; a missing one is traced and left alone.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/view_interfaces/player_view2_interface.h"

class CardThumbnail;
class PlayerPanel;
class TButton;
class TImage;
class TText;

class PlayerView2 : public TWindow, public PlayerView2Interface {
 public:
  static constexpr int kCardIconCount = 6;
  static constexpr int kDistrictIconCount = 22;
  static constexpr std::array<const char*, kCardIconCount> kCardIconNames = {"ico_jail1", "ico_jail2", "ico_rentdodge",
                                                                             "ico_taxi1", "ico_taxi2", "ico_taxdodge"};
  // By district id.
  static constexpr std::array<const char*, kDistrictIconCount> kDistrictIconNames = {
      "ico_brown1", "ico_brown2", "ico_azure1",  "ico_azure2",  "ico_azure3",  "ico_pink1",
      "ico_pink2",  "ico_pink3",  "ico_orange1", "ico_orange2", "ico_orange3", "ico_red1",
      "ico_red2",   "ico_red3",   "ico_yellow1", "ico_yellow2", "ico_yellow3", "ico_green1",
      "ico_green2", "ico_green3", "ico_blue1",   "ico_blue2"};
  // The intervention keys' captions by seat.
  static constexpr std::array<const char*, 4> kInterventionLabels = {"Q", "V", "P", "|"};
  static constexpr float kGlowMinimumAlpha = 0.5f;
  static constexpr float kGlowStep = 0.03f;
  static constexpr int32_t kPulseIntervalMs = 16;
  static constexpr int32_t kMoneyAnchorRise = 30;

  PlayerView2();
  ~PlayerView2() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "PlayerView2"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;
  void PostDraw() override;
  bool Update() override;

  // PlayerView2Interface.
  int32_t GetCash() const override;
  void SetCash(int32_t amount) override;
  void SetPlayer(int index, Player* player) override;
  int GetPlayerIndex() const override { return index_; }
  void SetSelected(bool selected) override;
  void SetActive(bool active) override;
  void HideMover() override;
  // A window of another class than the district card or the card window
  // binds nothing.
  void BindDistrictThumbnails(TWindow* district_card) override;
  void BindCardThumbnails(TWindow* card_window) override;
  void SetThumbnailsActive(bool active) override;
  void AddListener(PlayerViewListener* listener) override;
  void RemoveListener(PlayerViewListener* listener) override;
  void Refresh() override;
  void OnTaxiButton() override { taxi_pressed_ = true; }
  void HideTaxiButton() override;
  TPoint GetTaxiButtonPosition() const override;
  void ShowInterventionIcon() override;
  void HideInterventionIcon() override;
  bool ShowTaxiButton() override;
  bool TakeTaxiPressed() override;
  void ShowDiceValues(int die1, int die2) override;
  void ShowRolledDice() override;
  void HideDice() override;
  void ShowInterventionButton(bool shown) override;
  void ShowPanelButton(bool shown) override;
  void ShowGlow(bool shown) override { SetSelected(shown); }
  void ShowPart(int card_type) override;
  void HidePart(int card_type) override;
  TPoint GetMoneyAnchor() const override;
  TPoint GetPanelScreenPoint() const override { return GetMoneyAnchor(); }
  void ShowPrisonIcon(bool shown) override;
  void ShowPanel(bool shown) override;

  void SetNetWorth(int32_t amount);
  void ShowDiceSprites(bool shown);
  TImage* GetMoverImage() const override;
  // The intervention request toggle (also the script's "OnIntervention").
  void OnIntervention();
  // Tells the listeners of a click on the background (an active player's
  // only).
  void NotifyPanelClicked();
  void ShowHoverSprite(bool shown);

  Player* GetPlayer() const { return player_; }
  const TSpritePtr& GetGlowSprite() const { return glow_; }
  const TSpritePtr& GetHoverSprite() const { return hover_; }
  float GetGlowAlpha() const { return glow_alpha_; }
  // The step every panel's pulse shares.
  static float GetGlowAlphaStep();
  static void ResetGlowAlphaStep();

 private:
  enum CardIcon : int { kJail1, kJail2, kRentDodge, kTaxi1, kTaxi2, kTaxDodge };

  void RefreshDistrictIcons();
  static void SetMoneyLabel(TText* text, int32_t amount, std::optional<int32_t>* shown);
  // The picture of a die's face (1 to 6 kept loaded).
  std::shared_ptr<TTexture> DieFace(int value);
  TWindow* Icon(int icon) const;
  // Shows the first icon when hidden, else the second.
  void ShowOneOf(int first, int second);
  // Hides the second icon when shown, else the first.
  void HideOneOf(int first, int second);

  int index_ = -1;
  Player* player_ = nullptr;
  TText* name_text_ = nullptr;
  TImage* name_panel_ = nullptr;
  TText* cash_text_ = nullptr;
  TText* net_worth_text_ = nullptr;
  // The amounts the two labels were last given.
  std::optional<int32_t> shown_cash_;
  std::optional<int32_t> shown_net_worth_;
  TImage* mover_ = nullptr;
  TImage* frame_ = nullptr;
  TImage* prison_icon_ = nullptr;
  TWindow* taxi_button_ = nullptr;
  bool taxi_pressed_ = false;
  std::array<CardThumbnail*, kCardIconCount> card_icons_{};
  std::array<CardThumbnail*, kDistrictIconCount> district_icons_{};
  TWindow* dice_panel_ = nullptr;
  TImage* die1_ = nullptr;
  TImage* die2_ = nullptr;
  TWindow* intervention_icon_ = nullptr;
  TWindow* inactive_marker_ = nullptr;
  TButton* intervention_button_ = nullptr;
  PlayerPanel* background_button_ = nullptr;
  TSpritePtr glow_;
  float glow_alpha_ = 1.0f;
  TSpritePtr hover_;
  std::vector<PlayerViewListener*> listeners_;
  std::array<TSpritePtr, 2> die_sprites_;
  // The die faces shown so far, kept loaded: every roll would otherwise
  // read two pictures from disk again.
  std::array<std::shared_ptr<TTexture>, 6> die_faces_;
  // Each district icon's pictures shown so far (plain, mortgaged), kept
  // loaded for the same reason: every refresh sets them again.
  std::array<std::array<std::shared_ptr<TTexture>, 2>, kDistrictIconCount> district_pictures_;
  // The picture each district icon was last given by the panel.
  std::array<const TTexture*, kDistrictIconCount> shown_district_pictures_{};
  TScriptBindings bindings_;
};
