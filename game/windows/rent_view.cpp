/*
 * Builds the rent pop-up once and refills it for each rent due. The constructor makes the pieces,
 * hangs them on one panel and hides it; Show brings the panel up and sets name, rent, token and
 * buttons from the district's present state. The tokens come separately through AddPlayer and join
 * the panel together, once the model's player count is reached.
 */
#include "game/windows/rent_view.h"

#include "entity/button_2d.h"
#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"
#include "game/base/shown_name.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/windows/fitted_name.h"
#include "game/windows/popup_entities.h"
#include "game/windows/window_parts.h"

namespace {

constexpr const char* kNameGrid = "RentView_GridOffset_name";
// The rent-dodge button's place in the frame, from the layout when it has
// one: the card covers the frame's left part.
constexpr const char* kDodgeButtonTable = "RentView_Btn_RentDodge";
const TVec2 kDodgeButtonPoint{70, 325};

TVec2 DodgeButtonPoint() {
  TVec2 point = kDodgeButtonPoint;
  // Assigned again after a failed read, so that a partly written point is not used.
  if (!LoadLuaPoint(kDodgeButtonTable, point)) point = kDodgeButtonPoint;
  return point;
}

}  // namespace

// The model is not owned and must stay valid while Show or AddPlayer can be called. With null,
// Show names no owner and a rent of 0, and the tokens are not attached.
RentView::RentView(GameModel* model) : model_(model), panel_(MakePopupPanel()) {
  const LuaGrid buttons = LoadPopupGrid("BuyView_GridOffset_Btn");
  const LuaGrid names = LoadPopupGrid(kNameGrid);
  pay_ =
      MakePopupButton(kPopupButtonStyle, TVec2(static_cast<float>(buttons.kXInit), static_cast<float>(buttons.kYInit)),
                      "pay.btn", kPayCommand);
  // One grid step below the pay button: with kYInit 300 and kYSpace 40, pay sits at y 300 and deal
  // at 340.
  deal_ =
      MakePopupButton(kPopupButtonStyle,
                      TVec2(static_cast<float>(buttons.kXInit), static_cast<float>(buttons.kYInit + buttons.kYSpace)),
                      "deal.btn", kDealCommand);
  title_ = MakePopupText("PanelTitle", "BuyView_Text_Tittle", kPopupTitleFlags, 800, 600);
  owner_caption_ = MakePopupText("PanelTitleData", "BuyView_Text_Advice", kPopupDataFlags, kPopupColumnWidth, 600);
  owner_name_ =
      MakePopupTextAt("PanelTitleData", TVec2(static_cast<float>(names.kXInit), static_cast<float>(names.kYInit)),
                      kPopupDataFlags, kPopupColumnWidth, 600);
  rent_ = MakePopupTextAt("PanelTitleData",
                          TVec2(static_cast<float>(names.kXInit), static_cast<float>(names.kYInit + names.kYSpace)),
                          kPopupDataFlags, kPopupColumnWidth, 600);
  dodge_ = MakePopupButton("RentDodgeButtonStyle", DodgeButtonPoint(), nullptr, kDodgeCommand);
  dodge_card_ = StaticEntity2D::CreateAt("ui/rentdodgecard-popup", "BuyView_RentDodgeCard");
  if (dodge_card_) dodge_card_->SetVisible(false);
  if (title_) title_->SetTextKey("ui.rent.payrent");
  if (owner_caption_) owner_caption_->SetTextKey("ui.rent.ownby");
  // Each child is drawn on top of the panel as it is added, so the frame must exist before this
  // loop.
  for (const std::shared_ptr<KVEntity>& child : std::initializer_list<std::shared_ptr<KVEntity>>{
           pay_, deal_, title_, owner_caption_, owner_name_, rent_, dodge_, dodge_card_}) {
    AttachToPanel(panel_, child);
  }
  Hide();
}

// The layered list belongs to a singleton; without this the panel could stay in it after the
// pop-up is gone.
RentView::~RentView() { Hide(); }

void RentView::Show(int district_id, bool pay_enabled, bool deal_enabled, bool dodge_enabled) {
  ShowPopupPanel(panel_, true);
  District* district = model_ ? model_->GetDistrictById(district_id) : nullptr;
  const Player* owner = district ? district->GetOwner() : nullptr;
  // A district without owner (a damaged save) names nobody; a long name
  // ends in "…" rather than wrap onto the rent.
  if (owner_name_) {
    owner_name_->SetText(owner ? FittedNameLabel(SeatName(*owner), owner_name_->GetBoxWidth(),
                                                 owner_name_->GetFontName(), owner_name_->GetFontSize())
                               : TString());
  }
  SetPriceText(district ? district->GetRent(true, true) : 0);
  vignettes_.ShowOnly(owner);
  EnablePopupButton(pay_, pay_enabled);
  EnablePopupButton(deal_, deal_enabled);
  EnablePopupButton(dodge_, dodge_enabled);
  // Pay and deal stay visible when disabled; the dodge button disappears.
  if (dodge_) dodge_->SetVisible(dodge_enabled);
}

void RentView::Hide() { ShowPopupPanel(panel_, false); }

void RentView::SetPriceText(int rent) {
  if (rent_) rent_->SetText(LocalText("ui.rent.rentprice") + TString(FormatMoney(rent).c_str()));
}

void RentView::AddPlayer(Player* player) {
  if (!player) return;
  const LuaGrid grid = LoadPopupGrid(kNameGrid);
  // The tokens share one spot because one at most is shown at a time. With kXInit 500, kYInit 300
  // and kYSpace 40 it is (472, 200).
  vignettes_.Add(*player,
                 TVec2(static_cast<float>(grid.kXInit - 28), static_cast<float>(grid.kYInit - 2 * grid.kYSpace - 20)));
  // Counts records, not distinct seats, so each player must be added exactly once. With four
  // players the fourth call attaches all four.
  if (model_ && vignettes_.Count() == model_->GetPlayerCount()) vignettes_.AttachTo(panel_);
}

TPoint RentView::GetCardPosition() const {
  const TVec2 point = PopupCardPosition(panel_);
  // The casts drop the fraction: 216.9 becomes 216.
  return TPoint{static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
}
