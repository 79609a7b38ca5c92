/*
 * Turns presses on three kind buttons into type codes for the listener, and shows the counts and
 * prices its caller hands in. The script functions are bound at construction and the texts in
 * PostInit; Buy and Cancel can be shown or hidden only once Open has run, because BuildView looks
 * those two up there. Placing and undoing pieces is BuildView's work. This class keeps no count or
 * price, only pointers to the texts.
 */
#include "game/windows/build/build_special_view.h"

#include "engine/windows/window_script.h"
#include "game/windows/build/panel_texts.h"
#include "game/windows/window_parts.h"

namespace {

constexpr const char* kSpecialOwner = "BuildSpecialView";

}  // namespace

BuildSpecialView::BuildSpecialView() {
  if (lua_State* L = GetWindowScriptState()) {
    type_bindings_.Add(L, "OnBuildSpecialButtonStadium", this, &BuildSpecialView::OnBuildSpecialButtonStadium);
    // The code 17 sent here equals EarthquakeView's kWasteType, so a number names a building only
    // together with the panel that reported it.
    type_bindings_.Add(L, "OnBuildSpecialButtonSkyscraper", this, &BuildSpecialView::OnBuildSpecialButtonSkyscraper);
    type_bindings_.Add(L, "OnBuildSpecialButtonKestraneTower", this,
                       &BuildSpecialView::OnBuildSpecialButtonKestraneTower);
  }
}

BuildSpecialView::~BuildSpecialView() = default;

TWindow* BuildSpecialView::Create() { return new BuildSpecialView(); }

void BuildSpecialView::PostInit(TWindowStyle* style) {
  (void)style;
  Close();
  stadium_amount_ = BindPanelText(this, kSpecialOwner, "build_stadiumamount_text");
  stadium_cost_ = BindPanelText(this, kSpecialOwner, "build_stadiumcost_text");
  skyscraper_amount_ = BindPanelText(this, kSpecialOwner, "build_skyscamount_text");
  skyscraper_cost_ = BindPanelText(this, kSpecialOwner, "build_skysccost_text");
  tower_amount_ = BindPanelText(this, kSpecialOwner, "build_kesttwramount_text");
  tower_cost_ = BindPanelText(this, kSpecialOwner, "build_kesttwrcost_text");
  total_cost_ = BindPanelText(this, kSpecialOwner, "build_totalcost_text");
  current_money_ = BindPanelText(this, kSpecialOwner, "build_currentmoneyvalue_text");
}

void BuildSpecialView::Open(BoardViewInterface* board, BoardZoom* zoom, int district_id) {
  BuildView::Open(board, zoom, district_id);
  // Follows the base call because that finds Buy and Cancel on a first open; earlier, their
  // pointers would still be null and ShowChild would skip them.
  EnableButtons(false);
}

void BuildSpecialView::EnableButtons(bool enabled) {
  EnableBuyCancel(enabled);
  ShowTowerButton(enabled);
  ShowSkyscraperButton(enabled);
  ShowStadiumButton(enabled);
}

// Looks the button up by name on each call, so unlike Buy and Cancel it does not depend on an
// earlier Open.
void BuildSpecialView::ShowSkyscraperButton(bool shown) { ShowChild(FindChild(kSkyscraperButton), shown); }
void BuildSpecialView::ShowStadiumButton(bool shown) { ShowChild(FindChild(kStadiumButton), shown); }
void BuildSpecialView::ShowTowerButton(bool shown) { ShowChild(FindChild(kTowerButton), shown); }

void BuildSpecialView::SetSkyscraperAmount(int count) { SetPanelText(skyscraper_amount_, SpacedCountText(count)); }
void BuildSpecialView::SetStadiumAmount(int count) { SetPanelText(stadium_amount_, SpacedCountText(count)); }
void BuildSpecialView::SetTowerAmount(int count) { SetPanelText(tower_amount_, SpacedCountText(count)); }

// The three building prices pass the same name "cost"; the total and the current money each pass
// their own.
void BuildSpecialView::SetSkyscraperCost(int32_t money) {
  SetPanelText(skyscraper_cost_, PanelMoneyText("cost", money));
}
void BuildSpecialView::SetStadiumCost(int32_t money) { SetPanelText(stadium_cost_, PanelMoneyText("cost", money)); }
void BuildSpecialView::SetTowerCost(int32_t money) { SetPanelText(tower_cost_, PanelMoneyText("cost", money)); }

void BuildSpecialView::SetTotalCost(int32_t money) { SetPanelText(total_cost_, PanelMoneyText("totalcost", money)); }

void BuildSpecialView::SetCurrentMoney(int32_t money) {
  SetPanelText(current_money_, PanelMoneyText("common.money", money));
}
