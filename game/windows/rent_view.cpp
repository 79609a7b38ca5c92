#include "game/windows/rent_view.h"

#include "engine/render/markup.h"
#include "entity/button_2d.h"
#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/windows/popup_entities.h"
#include "game/windows/window_parts.h"

namespace {

constexpr const char* kNameGrid = "RentView_GridOffset_name";
const TVec2 kDodgeButtonPoint{70, 325};

}  // namespace

RentView::RentView(GameModel* model) : model_(model), panel_(MakePopupPanel()) {
  const LuaGrid buttons = LoadPopupGrid("BuyView_GridOffset_Btn");
  const LuaGrid names = LoadPopupGrid(kNameGrid);
  pay_ =
      MakePopupButton(kPopupButtonStyle, TVec2(static_cast<float>(buttons.kXInit), static_cast<float>(buttons.kYInit)),
                      "pay.btn", kPayCommand);
  deal_ =
      MakePopupButton(kPopupButtonStyle,
                      TVec2(static_cast<float>(buttons.kXInit), static_cast<float>(buttons.kYInit + buttons.kYSpace)),
                      "deal.btn", kDealCommand);
  title_ = MakePopupText("PanelTitle", "BuyView_Text_Tittle", kPopupTitleFlags, 800, 600);
  owner_caption_ = MakePopupText("PanelTitleData", "BuyView_Text_Advice", kPopupDataFlags, 100, 600);
  owner_name_ =
      MakePopupTextAt("PanelTitleData", TVec2(static_cast<float>(names.kXInit), static_cast<float>(names.kYInit)),
                      kPopupDataFlags, 100, 600);
  rent_ = MakePopupTextAt("PanelTitleData",
                          TVec2(static_cast<float>(names.kXInit), static_cast<float>(names.kYInit + names.kYSpace)),
                          kPopupDataFlags, 100, 600);
  dodge_ = MakePopupButton("RentDodgeButtonStyle", kDodgeButtonPoint, nullptr, kDodgeCommand);
  dodge_card_ = StaticEntity2D::CreateAt("ui/rentdodgecard-popup", "BuyView_RentDodgeCard");
  if (dodge_card_) dodge_card_->SetVisible(false);
  if (title_) title_->SetTextKey("ui.rent.payrent");
  if (owner_caption_) owner_caption_->SetTextKey("ui.rent.ownby");
  for (const std::shared_ptr<KVEntity>& child : std::initializer_list<std::shared_ptr<KVEntity>>{
           pay_, deal_, title_, owner_caption_, owner_name_, rent_, dodge_, dodge_card_}) {
    AttachToPanel(panel_, child);
  }
  Hide();
}

RentView::~RentView() { Hide(); }

void RentView::Show(int district_id, bool pay_enabled, bool deal_enabled, bool dodge_enabled) {
  ShowPopupPanel(panel_, true);
  District* district = model_ ? model_->GetDistrictById(district_id) : nullptr;
  const Player* owner = district ? district->GetOwner() : nullptr;
  // A district without owner (a damaged save) names nobody.
  if (owner_name_) owner_name_->SetText(owner ? EscapeMarkup(TString(owner->GetName().c_str())) : TString());
  SetPriceText(district ? district->GetRent(true, true) : 0);
  vignettes_.ShowOnly(owner);
  EnablePopupButton(pay_, pay_enabled);
  EnablePopupButton(deal_, deal_enabled);
  EnablePopupButton(dodge_, dodge_enabled);
  if (dodge_) dodge_->SetVisible(dodge_enabled);
}

void RentView::Hide() { ShowPopupPanel(panel_, false); }

void RentView::SetPriceText(int rent) {
  if (rent_) rent_->SetText(LocalText("ui.rent.rentprice") + TString(FormatMoney(rent).c_str()));
}

void RentView::AddPlayer(Player* player) {
  if (!player) return;
  const LuaGrid grid = LoadPopupGrid(kNameGrid);
  vignettes_.Add(*player,
                 TVec2(static_cast<float>(grid.kXInit - 28), static_cast<float>(grid.kYInit - 2 * grid.kYSpace - 20)));
  if (model_ && vignettes_.Count() == model_->GetPlayerCount()) vignettes_.AttachTo(panel_);
}

TPoint RentView::GetCardPosition() const {
  const TVec2 point = PopupCardPosition(panel_);
  return TPoint{static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
}
