/*
 * Builds a pop-up from entities once, in the constructor, and afterwards just toggles it. Show and
 * Hide change the panel and both buttons together, so no button stays enabled under a hidden
 * panel. The price is separate state: Show does not touch it, so SetPriceText has to be called
 * whenever the cost changes.
 */
#include "game/windows/buy_view.h"

#include "entity/button_2d.h"
#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"
#include "game/windows/popup_entities.h"
#include "game/windows/window_parts.h"

BuyView::BuyView() : panel_(MakePopupPanel()) {
  const LuaGrid grid = LoadPopupGrid("BuyView_GridOffset_Btn");
  const TVec2 first(static_cast<float>(grid.kXInit), static_cast<float>(grid.kYInit));
  // The auction button shares the column of the buy button, one kYSpace further along y: kYInit
  // 100 with kYSpace 40 gives 100 and 140.
  const TVec2 second(static_cast<float>(grid.kXInit), static_cast<float>(grid.kYInit + grid.kYSpace));
  buy_ = MakePopupButton(kPopupButtonStyle, first, "buy.btn", kBuyCommand);
  auction_ = MakePopupButton(kPopupButtonStyle, second, "auction.btn", kAuctionCommand);
  title_ = MakePopupText("PanelTitle", "BuyView_Text_Tittle", kPopupTitleFlags, 800, 600);
  advice_ = MakePopupText("PanelTitleData", "BuyView_Text_Advice", kPopupDataFlags, kPopupColumnWidth, 600);
  cost_title_ = MakePopupText("PanelTitleData", "BuyView_Text_Cost", kPopupDataFlags, kPopupColumnWidth, 600);
  cost_value_ = MakePopupText("PanelTitleData", "BuyView_Text_CostValue", kPopupDataFlags, kPopupColumnWidth, 600);
  if (title_) title_->SetTextKey("ui.buy.buydistrict");
  if (advice_) advice_->SetTextKey("ui.buy.advice");
  if (cost_title_) cost_title_->SetTextKey("ui.buy.cost");
  for (const std::shared_ptr<KVEntity>& child :
       std::initializer_list<std::shared_ptr<KVEntity>>{buy_, auction_, title_, advice_, cost_title_, cost_value_}) {
    AttachToPanel(panel_, child);
  }
  // Starts hidden with both buttons disabled, until the first Show.
  Hide();
}

// Hide uses the panel and both buttons, so it runs here while the members still exist.
BuyView::~BuyView() { Hide(); }

void BuyView::Show(int district_id, bool buy_enabled, bool auction_enabled) {
  (void)district_id;
  ShowPopupPanel(panel_, true);
  EnablePopupButton(buy_, buy_enabled);
  EnablePopupButton(auction_, auction_enabled);
}

void BuyView::Hide() {
  ShowPopupPanel(panel_, false);
  EnablePopupButton(buy_, false);
  EnablePopupButton(auction_, false);
}

void BuyView::SetPriceText(int price) {
  if (cost_value_) cost_value_->SetText(MoneyLabel(price));
}

TPoint BuyView::GetCardPosition() const {
  const TVec2 point = PopupCardPosition(panel_);
  // The casts drop the fraction instead of rounding, so 120.9 becomes 120.
  return TPoint{static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
}
