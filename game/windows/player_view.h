#pragma once
// PlayerView: the code-built form of a player's panel, made of entities:
// panel picture, name, cash and net worth with their titles, the held
// special cards and the token icons. Nothing draws it: it takes its panel
// out of the layered list once built. What it does: registers the player's
// token with the rent pop-up, shows and hides the card pictures the card
// presenter asks for, and plays the debt sound when a refresh finds the
// player's cash below zero, and keeps its stack of district cards (when the
// layout gives its grid) in step with the player's districts.
//
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/foundation/tstring.h"
#include "game/view_interfaces/player_view_interface.h"

class DistrictCardPackView;
class Player;
class RentView;
class StaticEntity2D;
class TextEntity2D;

class PlayerView : public PlayerViewInterface {
 public:
  static constexpr int kDebtSound = 43;
  static constexpr const char* kDistrictGridTable = "PlayerView_GridOffset_DistricCard";
  static constexpr std::array<const char*, 4> kSeatTables = {"PlayerView_Panel_Up_Left", "PlayerView_Panel_Up_Right",
                                                             "PlayerView_Panel_Down_Left",
                                                             "PlayerView_Panel_Down_Right"};

  // rent: the game screen's rent pop-up, which gets the player's token
  // (may be null).
  PlayerView(Player* player, RentView* rent);
  ~PlayerView() override;

  // PlayerViewInterface.
  void ShowCard(int card_type) override;
  void HideCard(int card_type) override;
  void Refresh() override;

  void SetCash(int32_t amount);
  void SetNetWorth(int32_t amount);

  const std::shared_ptr<StaticEntity2D>& GetPanel() const { return panel_; }
  // Card pictures: jail 1, jail 2, rent dodge, taxi 1, taxi 2, tax dodge.
  const std::shared_ptr<StaticEntity2D>& GetCardImage(int index) const { return cards_[static_cast<size_t>(index)]; }
  const std::shared_ptr<TextEntity2D>& GetCashText() const { return cash_value_; }
  const std::shared_ptr<TextEntity2D>& GetNameText() const { return name_; }
  // Null without the grid table "PlayerView_GridOffset_DistricCard".
  const DistrictCardPackView* GetDistrictCards() const { return districts_.get(); }

 private:
  enum CardImage : int { kJail1, kJail2, kRentDodge, kTaxi1, kTaxi2, kTaxDodge, kCardImageCount };
  // An amount a money text was given and the text made of it.
  struct ShownAmount {
    int32_t amount = 0;
    TString text;
  };
  static void SetMoneyText(TextEntity2D* text, int32_t amount, ShownAmount* shown);
  void ShowFirstFree(int first, int second);
  void HideLastShown(int first, int second);

  Player* player_;
  std::shared_ptr<StaticEntity2D> panel_;
  std::shared_ptr<StaticEntity2D> selection_;
  std::shared_ptr<TextEntity2D> cash_title_;
  std::shared_ptr<TextEntity2D> cash_value_;
  std::shared_ptr<TextEntity2D> net_worth_title_;
  std::shared_ptr<TextEntity2D> net_worth_value_;
  ShownAmount shown_cash_;
  ShownAmount shown_net_worth_;
  std::shared_ptr<TextEntity2D> card_title_;
  std::shared_ptr<TextEntity2D> name_;
  std::array<std::shared_ptr<StaticEntity2D>, kCardImageCount> cards_;
  std::shared_ptr<StaticEntity2D> player_icon_;
  std::shared_ptr<StaticEntity2D> token_icon_;
  std::unique_ptr<DistrictCardPackView> districts_;
};
