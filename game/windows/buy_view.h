#pragma once
// BuyView: the pop-up that asks a human player who landed on an unowned
// district whether to buy it or send it to auction. Not a window: a panel
// of the entity layer with a title, advice, the cost and two buttons,
// shown by putting the panel in the layered list. A click sends the
// button's command to the game screen, which queues id 5 (buy) or 6
// (auction) in its button buffer; the pop-up keeps no answer.
//
// Main thread only.
#include <memory>

#include "game/view_interfaces/card_popup_interfaces.h"

class Button2D;
class StaticEntity2D;
class TextEntity2D;

class BuyView : public BuyViewInterface {
 public:
  static constexpr const char* kBuyCommand = "OnBuyPopupButtonBuy";
  static constexpr const char* kAuctionCommand = "OnBuyPopupButtonAuction";

  BuyView();
  ~BuyView() override;

  // BuyViewInterface.
  void Show(int district_id, bool buy_enabled, bool auction_enabled) override;
  void Hide() override;
  void SetPriceText(int price) override;
  TPoint GetCardPosition() const override;

  const std::shared_ptr<StaticEntity2D>& GetPanel() const { return panel_; }
  const std::shared_ptr<Button2D>& GetBuyButton() const { return buy_; }
  const std::shared_ptr<Button2D>& GetAuctionButton() const { return auction_; }
  const std::shared_ptr<TextEntity2D>& GetCostText() const { return cost_value_; }

 private:
  std::shared_ptr<StaticEntity2D> panel_;
  std::shared_ptr<Button2D> buy_;
  std::shared_ptr<Button2D> auction_;
  std::shared_ptr<TextEntity2D> title_;
  std::shared_ptr<TextEntity2D> advice_;
  std::shared_ptr<TextEntity2D> cost_title_;
  std::shared_ptr<TextEntity2D> cost_value_;
};
