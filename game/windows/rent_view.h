#pragma once
// RentView: the pop-up that shows a human player who landed on another
// player's district the owner, the owner's token and the rent, with pay,
// deal and rent-dodge buttons. Built like the buy pop-up on the same frame
// and tables. A click sends the button's command to the game screen, which
// queues id 7 (pay), 8 (deal) or 9 (rent dodge) in its button buffer.
//
// Each player's sprite panel registers its player here as play starts; the
// token pictures join the panel once every player has one.
//
// Main thread only.
#include <memory>

#include "game/view_interfaces/card_popup_interfaces.h"
#include "game/windows/player_vignette.h"

class Button2D;
class GameModel;
class StaticEntity2D;
class TextEntity2D;

class RentView : public RentViewInterface {
 public:
  static constexpr const char* kPayCommand = "OnRentPopupButtonPay";
  static constexpr const char* kDealCommand = "OnRentPopupButtonDeal";
  static constexpr const char* kDodgeCommand = "OnRentPopupButtonUseRentDodge";

  explicit RentView(GameModel* model);
  ~RentView() override;

  // RentViewInterface.
  void Show(int district_id, bool pay_enabled, bool deal_enabled, bool dodge_enabled) override;
  void Hide() override;
  // The rent text of an amount (thousands).
  void SetPriceText(int rent) override;
  void AddPlayer(Player* player) override;
  TPoint GetCardPosition() const override;

  const std::shared_ptr<StaticEntity2D>& GetPanel() const { return panel_; }
  const std::shared_ptr<Button2D>& GetPayButton() const { return pay_; }
  const std::shared_ptr<Button2D>& GetDealButton() const { return deal_; }
  const std::shared_ptr<Button2D>& GetDodgeButton() const { return dodge_; }
  const std::shared_ptr<TextEntity2D>& GetOwnerText() const { return owner_name_; }
  const std::shared_ptr<TextEntity2D>& GetRentText() const { return rent_; }
  const PlayerVignette& GetVignettes() const { return vignettes_; }

 private:
  GameModel* model_;
  std::shared_ptr<StaticEntity2D> panel_;
  std::shared_ptr<Button2D> pay_;
  std::shared_ptr<Button2D> deal_;
  std::shared_ptr<TextEntity2D> title_;
  std::shared_ptr<TextEntity2D> owner_caption_;
  std::shared_ptr<TextEntity2D> owner_name_;
  std::shared_ptr<TextEntity2D> rent_;
  std::shared_ptr<Button2D> dodge_;
  std::shared_ptr<StaticEntity2D> dodge_card_;
  PlayerVignette vignettes_;
};
