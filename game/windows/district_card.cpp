/*
 * Fills one window with a district's name, rents, costs, unit counts, special buildings and owner,
 * and shows or hides its tabs by group. Init loads the colour picture and PostInit binds the
 * children, sorts them into tab groups and leaves the card hidden, so both have to run before a
 * district is set. SetDistrict shows the card and calls UpdateDistrict, which settles owner and
 * mortgage and has FillTexts and FillPictures write the rest. The district itself is not kept, so
 * a change in its rents or units appears only after another update.
 */
#include "game/windows/district_card.h"

#include "engine/foundation/trace_log.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "game/base/colors.h"
#include "game/base/log_message.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/player.h"
#include "game/windows/card_thumbnail.h"
#include "game/windows/player_textures.h"
#include "game/windows/window_parts.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr const char* kDistrictCardOwner = "DistrictCard";
// Levels 1 to 8 get a line each in the rents and in the labels beside them. Both loops end at this
// number, which keeps the two columns level; rent 0 is the land rent and has its own text.
constexpr int kRentLevels = 8;
constexpr int kOwnerSeats = 4;

template <class T>
T* BindCardChild(TWindow* card, const char* name) {
  return BindTypedChild<T>(card, kDistrictCardOwner, name);
}

// The hazard tab's picture of a bonus (10..13) or hazard (14..17) type.
const char* PlanningIconName(int type) {
  static constexpr const char* kNames[] = {"hud/ico_school_02",  "hud/ico_windmill_02", "hud/ico_watertower_02",
                                           "hud/ico_park_02",    "hud/ico_pwrplant_02", "hud/ico_sewage_02",
                                           "hud/ico_prison_02",  "hud/ico_rubbish_02"};
  constexpr int kFirst = 10;
  // Type 14 gives index 4, "hud/ico_pwrplant_02", while 9 and 18 give null, which FillPictures
  // takes as nothing to show. The 8 has to match the number of names, or the index would run past
  // the table.
  return type >= kFirst && type < kFirst + 8 ? kNames[type - kFirst] : nullptr;
}

}  // namespace

// CardThumbnail has to drop this card as its target before the card is gone, since popping it up
// later would call a destroyed object.
DistrictCard::~DistrictCard() { CardThumbnail::ForgetTarget(this); }

TWindow* DistrictCard::Create() { return new DistrictCard(); }

void DistrictCard::Init(TWindowStyle* style) {
  TWindow::Init(style);
  color_group_.Load(style, "color_sprite");
}

void DistrictCard::PostInit(TWindowStyle* style) {
  (void)style;
  name_ = BindCardChild<TText>(this, "districtcard_name");
  land_rent_ = BindCardChild<TText>(this, "districtcard_landrent");
  rents_ = BindCardChild<TText>(this, "districtcard_costs");
  rent_labels_ = BindCardChild<TText>(this, "districtcard_rentlabels");
  building_costs_ = BindCardChild<TText>(this, "districtcard_buildingcosts");
  price_ = BindCardChild<TText>(this, "price_value");
  rent_ = BindCardChild<TText>(this, "rent_value");
  residential_icon_ = BindCardChild<TImage>(this, "build_icon_residential");
  residential_amount_ = BindCardChild<TText>(this, "build_residential_amount");
  industrial_icon_ = BindCardChild<TImage>(this, "build_icon_industrial");
  industrial_amount_ = BindCardChild<TText>(this, "build_industrial_amount");
  stadium_icon_ = BindCardChild<TImage>(this, "special_icon_stadium");
  skyscraper_icon_ = BindCardChild<TImage>(this, "special_icon_skyscraper");
  tower_icon_ = BindCardChild<TImage>(this, "special_icon_kesttower");
  owner_tab_ = BindCardChild<TImage>(this, "owner_tab");
  SetWindowShown(owner_tab_, false);
  owner_mover_ = BindCardChild<TImage>(this, "owner_tab_mover");
  SetWindowShown(owner_mover_, false);
  mortgage_ = BindCardChild<TImage>(this, "districtcard_mortgage");
  SetWindowShown(mortgage_, false);
  railroad_icon_ = BindCardChild<TImage>(this, "railroad_icon");
  hazard_tab_ = BindChild(this, kDistrictCardOwner, "hazard_tab");
  hazard_icon_ = BindCardChild<TImage>(this, "hazard_icon");
  TWindow* panel = BindChild(this, kDistrictCardOwner, "districtcard_panel");
  // SetPosition subtracts this distance. Without the panel it is 0, and the card's own left edge
  // lands on the point.
  panel_offset_ = panel ? panel->GetRect().left : 0;

  // Row n answers to bit 1 << n of TabGroup, so the rows have to stay in the enum's order. Rows
  // with fewer than five windows end in nulls, which ShowTabs hands on like the rest.
  groups_ = {{
      {BindChild(this, kDistrictCardOwner, "price_tab"), BindChild(this, kDistrictCardOwner, "price_text"), price_,
       BindChild(this, kDistrictCardOwner, "rent_text"), rent_},
      {BindChild(this, kDistrictCardOwner, "build_tab"), residential_icon_, residential_amount_, industrial_icon_,
       industrial_amount_},
      {BindChild(this, kDistrictCardOwner, "special_tab"), stadium_icon_, skyscraper_icon_, tower_icon_},
      {BindChild(this, kDistrictCardOwner, "railroad_tab"), railroad_icon_},
      {hazard_tab_, hazard_icon_},
      {owner_tab_},
  }};
  // A card fresh from the layout shows every tab, not the owner's token
  // or the stamp.
  ShowTabs(kPriceTab | kBuildTab | kSpecialTab | kRailroadTab | kHazardTab, true);
  SetWindowShown(owner_tab_, true);
  Hide();
}

void DistrictCard::Draw() { color_group_.Draw(); }

// With a panel offset of 20, x = 300 puts the window at 280 and the panel's edge at 300.
void DistrictCard::SetPosition(int x, int y) { TWindow::SetPosition(x - panel_offset_, y); }

void DistrictCard::SetDistrict(const District* district) {
  Show();
  UpdateDistrict(district);
}

// Mask 5 (price and special) reaches groups 0 and 2; groups outside the mask keep their state. The
// owner bit switches the tab without the token, while ShowOwner switches both.
void DistrictCard::ShowTabs(int group_mask, bool shown) {
  for (int group = 0; group < kGroupCount; ++group) {
    if ((group_mask & (1 << group)) == 0) continue;
    for (TWindow* window : groups_[static_cast<size_t>(group)]) SetWindowShown(window, shown);
  }
}

void DistrictCard::ShowOwner(bool shown) {
  if (!owner_tab_ || !owner_mover_) return;
  SetWindowShown(owner_tab_, shown);
  SetWindowShown(owner_mover_, shown);
}

void DistrictCard::UpdateDistrict(const District* district) {
  if (!district) {
    TraceLog("DistrictCard: no district to show\n");
    return;
  }
  const Player* owner = district->GetOwner();
  const int seat = owner ? owner->GetIndex() : -1;
  // The tab pictures go by seat, so only seats 0 to 3 count as owned; seat 0 takes
  // "hud/ico_ownertab_01". Testing both children here also covers the unguarded SetImage calls
  // below.
  const bool owned = owner && seat >= 0 && seat < kOwnerSeats && owner_tab_ && owner_mover_;
  if (owned) {
    owner_tab_->SetImage(TTexture::Get(TString::Format("hud/ico_ownertab_0%d", seat + 1)), 1.0f);
    owner_mover_->SetImage(GetPlayerIconTexture(static_cast<int>(owner->GetData()->mover_type()), 0), 1.0f);
  }
  // Set on every update, so a card reused for an unowned district loses the last owner's tab and
  // token. This also overrides an earlier ShowOwner or ShowTabs call for them.
  SetWindowShown(owner_tab_, owned);
  SetWindowShown(owner_mover_, owned);
  SetWindowShown(mortgage_, district->GetMortgageValue() > 0);
  FillTexts(district);
  FillPictures(district);
}

void DistrictCard::FillTexts(const District* district) {
  if (name_) {
    name_->SetLabel(LocalText(district->GetNameKey().c_str()));
    // The name lies on the band: ink on the light colours, white on the dark.
    const TColor ink = TextColorOn(DistrictColor(district));
    // The ink's channels run to 255 and the label's colour to 1, so 51 becomes 0.2.
    name_->SetColor(TVec4(static_cast<float>(ink.GetRed()) / 255.0f, static_cast<float>(ink.GetGreen()) / 255.0f,
                          static_cast<float>(ink.GetBlue()) / 255.0f, 1.0f));
  }
  if (land_rent_) land_rent_->SetLabel(LocalText("district.landrent", MoneyText(district->GetRentAt(0))));
  if (rents_) {
    TString list;
    for (int level = 1; level <= kRentLevels; ++level) {
      if (level > 1) list += TString("<br>");
      list += MoneyText(district->GetRentAt(level));
    }
    rents_->SetLabel(list);
  }
  if (rent_labels_) {
    // Level 1 has its own wording, so the loop adds levels 2 to 8: seven breaks, eight lines, as
    // in the rents.
    TString labels = LocalText("district.rentoneunit");
    for (int level = 2; level <= kRentLevels; ++level) {
      labels += TString("<br>") + LocalText("district.rentunits", TString::Format("%d", level));
    }
    rent_labels_->SetLabel(labels);
  }
  if (building_costs_) {
    building_costs_->SetLabel(LocalText("district.residentialcost", MoneyText(district->GetCost(0)),
                                        MoneyText(district->GetCost(1)), MoneyText(district->GetCost(2))));
  }
  if (price_) price_->SetLabel(MoneyLabel(district->GetPrice()));
  if (rent_) rent_->SetLabel(MoneyLabel(district->GetRent(true, true)));
  if (residential_amount_) residential_amount_->SetLabel(TString::Format("x%d", district->CountResidentialUnits()));
  if (industrial_amount_) industrial_amount_->SetLabel(TString::Format("x%d", district->CountIndustrialUnits()));
}

void DistrictCard::FillPictures(const District* district) {
  if (const std::shared_ptr<TSprite> band = color_group_.GetSprite("districtcard_color")) {
    float color[4];
    DistrictColorFloat(district, color);
    band->GetDrawParams().colour = TVec4(color[0], color[1], color[2], color[3]);
  } else {
    TraceLog("DistrictCard: no colour band \"districtcard_color\"\n");
  }
  const auto present = [](bool has, const char* yes, const char* no) { return has ? yes : no; };
  SetPicture(residential_icon_, present(district->CountResidentialUnits() > 0, "hud/ico_res_02", "hud/ico_res_01"));
  SetPicture(industrial_icon_, present(district->CountIndustrialUnits() > 0, "hud/ico_ind_02", "hud/ico_ind_01"));
  SetPicture(stadium_icon_, present(district->HasBuildingType(kStadium), "hud/ico_stad_02", "hud/ico_stad_01"));
  SetPicture(skyscraper_icon_,
             present(district->HasBuildingType(kSkyscraper), "hud/ico_skysc_02", "hud/ico_skysc_01"));
  SetPicture(tower_icon_,
             present(district->HasBuildingType(kKestraneTower), "hud/ico_kesttwr_02", "hud/ico_kesttwr_01"));
  // A bonus building goes before a hazard when the district has both.
  const Building* planned = district->GetBonusBuilding();
  if (!planned) planned = district->GetHazardBuilding();
  const char* planned_icon = planned ? PlanningIconName(planned->GetType()) : nullptr;
  if (planned_icon) {
    SetPicture(hazard_icon_, planned_icon);
  } else {
    // The branch above changes the picture without showing the tab, so ShowTabs with the hazard
    // bit belongs before UpdateDistrict: called afterwards, it would bring the tab back for a
    // district with nothing planned.
    SetWindowShown(hazard_tab_, false);
    SetWindowShown(hazard_icon_, false);
  }
  SetPicture(railroad_icon_, present(district->HasRailroad(), "hud/ico_railrd_02", "hud/ico_railrd_01"));
}

void DistrictCard::SetPicture(TImage* image, const char* name) {
  if (image) image->SetImage(TTexture::Get(name), 1.0f);
}
