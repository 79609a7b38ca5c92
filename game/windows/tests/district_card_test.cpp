// The district card: binding and the fresh card's tabs, every part filled
// from a district (owner, mortgage, texts, units, special buildings, bonus
// or hazard, railroad), the tab groups, the placement, the thumbnails'
// pop-up; and the piles of the sprite panels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_style.h"
#include "entity/static_entity_2d.h"
#include "game/base/colors.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/money_text.h"
#include "game/windows/card_thumbnail.h"
#include "game/windows/district_card.h"
#include "game/windows/district_card_pack_view.h"
#include "game/windows/player_textures.h"
#include "game/windows/tests/support_panel.h"
#include "gen_src/DistrictData.pb.h"

namespace {

// Builds a district card from a table of named children, fills it from districts of the rules
// model and checks each child's text, picture and visibility. UpdateDistrict refills the card
// without opening it, while SetDistrict also shows it. Which tabs are visible depends on the
// ShowTabs switches as well as on the district, so several tests set one and then the other. The
// last two tests cover the panel thumbnails that pop the card up and the sprite piles that show
// owned districts.
struct ChildEntry {
  enum Kind { kWindow, kImage, kText } kind;
  const char* name;
  TRect rect;
};

// Used twice: BuildCard creates the children from it, and the fresh card test walks it to check
// visibility. A new row therefore also claims that its child starts shown, unless that test lists
// it as hidden.
const ChildEntry kCardChildren[] = {
    {ChildEntry::kImage, "districtcard_panel", {10, 0, 190, 250}},
    {ChildEntry::kText, "districtcard_name", {15, 5, 185, 45}},
    {ChildEntry::kText, "districtcard_landrent", {20, 50, 180, 68}},
    {ChildEntry::kText, "districtcard_rentlabels", {20, 70, 180, 190}},
    {ChildEntry::kText, "districtcard_costs", {20, 70, 180, 190}},
    {ChildEntry::kText, "districtcard_buildingcosts", {20, 196, 180, 244}},
    {ChildEntry::kImage, "districtcard_mortgage", {30, 90, 170, 150}},
    {ChildEntry::kImage, "owner_tab", {150, 48, 182, 76}},
    {ChildEntry::kImage, "owner_tab_mover", {154, 50, 178, 74}},
    {ChildEntry::kWindow, "price_tab", {10, 250, 190, 290}},
    {ChildEntry::kText, "price_text", {20, 253, 100, 269}},
    {ChildEntry::kText, "price_value", {100, 253, 180, 269}},
    {ChildEntry::kText, "rent_text", {20, 270, 100, 286}},
    {ChildEntry::kText, "rent_value", {100, 270, 180, 286}},
    {ChildEntry::kWindow, "build_tab", {10, 290, 190, 320}},
    {ChildEntry::kImage, "build_icon_residential", {20, 293, 44, 317}},
    {ChildEntry::kText, "build_residential_amount", {48, 296, 88, 314}},
    {ChildEntry::kImage, "build_icon_industrial", {100, 293, 124, 317}},
    {ChildEntry::kText, "build_industrial_amount", {128, 296, 168, 314}},
    {ChildEntry::kWindow, "special_tab", {10, 320, 190, 350}},
    {ChildEntry::kImage, "special_icon_stadium", {30, 323, 54, 347}},
    {ChildEntry::kImage, "special_icon_skyscraper", {88, 323, 112, 347}},
    {ChildEntry::kImage, "special_icon_kesttower", {146, 323, 170, 347}},
    {ChildEntry::kWindow, "railroad_tab", {10, 350, 70, 380}},
    {ChildEntry::kImage, "railroad_icon", {28, 353, 52, 377}},
    {ChildEntry::kWindow, "hazard_tab", {70, 350, 130, 380}},
    {ChildEntry::kImage, "hazard_icon", {88, 353, 112, 377}},
};

class DistrictCardTest : public PanelTest {
 protected:
  // The children are added between Init and PostInit, so the card can look them up by name only
  // from PostInit on.
  DistrictCard* BuildCard() {
    auto* card = new DistrictCard();
    root_->AddChild(card, true);
    // The colour band is a sprite from the style table and not a child window, so tests reach it
    // through GetColorGroupPicture and not FindChild.
    TWindowStyle style(tables_.Make(
        "{ w = 200, h = 390, color_sprite = { { image = 'ui/districtcard/colorband', name = 'districtcard_color',"
        " x = 15, y = 5 } } }"));
    card->Init(&style);
    for (const ChildEntry& entry : kCardChildren) {
      // The kind picks the class to create. The text needs its cast because both results of the
      // inner choice must have one type; the image pointer then converts to TWindow by itself.
      TWindow* child = entry.kind == ChildEntry::kImage  ? new TImage(true)
                       : entry.kind == ChildEntry::kText ? static_cast<TWindow*>(new TText(true))
                                                       : new TWindow();
      Child(card, child, entry.name, entry.rect);
    }
    card->PostInit(&style);
    return card;
  }
  static bool Shown(TWindow* card, const char* name) { return card->FindChild(name, -1)->IsShown(); }
  static TString Label(TWindow* card, const char* name) { return Find<TText>(card, name)->GetLabel(); }
  static std::shared_ptr<TTexture> Picture(TWindow* card, const char* name) {
    return Find<TImage>(card, name)->GetTexture();
  }
  // Looks the label up in the platform's string table and fills in up to three values, as the card
  // should, so tests don't hold the wording themselves.
  std::string Text(const char* label, const TString& a = TString(), const TString& b = TString(),
                   const TString& c = TString()) {
    return platform_.strings.GetString(label, a, b, c).CStr();
  }
  static TString Money(int thousands) { return TString(FormatMoney(thousands).c_str()); }
  // Each window shows its picture (one that exists).
  static void ExpectPictures(TWindow* card, const std::vector<std::pair<const char*, const char*>>& pictures) {
    for (const auto& [name, picture] : pictures) {
      // Equality alone would pass if both textures were null, for instance after the same misspelt
      // name in card and test, so the next check demands a real texture.
      EXPECT_EQ(Picture(card, name), TTexture::Get(picture)) << name;
      EXPECT_NE(Picture(card, name), nullptr) << picture;
    }
  }
  // Takes a free building of the type from the model and puts it on the district; the card shows
  // it after the next UpdateDistrict.
  void Place(District* district, int type) { district->AddBuilding(model_->GetFreeBuilding(type)); }
};

TEST_F(DistrictCardTest, AFreshCardIsHiddenWithEveryTabReady) {
  DistrictCard* card = BuildCard();
  EXPECT_FALSE(card->IsShown());
  // The offset is the left edge of districtcard_panel in the table, 10; SetPosition relies on it
  // to align the panel.
  EXPECT_EQ(card->GetPanelOffset(), 10);
  for (const ChildEntry& entry : kCardChildren) {
    const std::string name = entry.name;
    // The token waits for an owner and the stamp for a mortgage. The owner tab itself starts shown
    // and goes away only once an unowned district is filled in.
    const bool hidden = name == "owner_tab_mover" || name == "districtcard_mortgage";
    EXPECT_EQ(Shown(card, entry.name), !hidden) << name;
  }
  EXPECT_NE(card->GetColorGroupPicture().GetSprite("districtcard_color"), nullptr);
}

TEST_F(DistrictCardTest, AnUnownedDistrictWithNothingOnIt) {
  DistrictCard* card = BuildCard();
  District* district = model_->GetDistrictById(5);
  card->UpdateDistrict(district);
  EXPECT_FALSE(card->IsShown()) << "filled in place, still hidden";
  EXPECT_FALSE(Shown(card, "owner_tab"));
  EXPECT_FALSE(Shown(card, "owner_tab_mover"));
  EXPECT_FALSE(Shown(card, "districtcard_mortgage"));
  EXPECT_EQ(Label(card, "districtcard_name"), platform_.strings.GetString(district->GetNameKey().c_str()));
  // Level 0 is the rent of the bare land and has its own line; the list below starts at level 1.
  EXPECT_EQ(Label(card, "districtcard_landrent"), TString(Text("district.landrent", Money(district->GetRentAt(0))).c_str()));
  std::string rents;
  // The break goes before every rent but the first, so eight rents are joined by seven breaks with
  // none left over at either end.
  for (int level = 1; level <= 8; ++level) rents += (level > 1 ? "<br>" : "") + FormatMoney(district->GetRentAt(level));
  EXPECT_EQ(Label(card, "districtcard_costs"), TString(rents.c_str()));
  // Line for line beside the rents: the units each is the rent with.
  std::string labels = Text("district.rentoneunit");
  // Levels 2 to 8 share one text with the number filled in, while level 1 has its own. The breaks
  // must match those of the rents, or labels and rents would stand on different lines.
  for (int level = 2; level <= 8; ++level) labels += "<br>" + Text("district.rentunits", std::to_string(level).c_str());
  EXPECT_EQ(Label(card, "districtcard_rentlabels"), TString(labels.c_str()));
  // Card and test read the same table, so a missing label would look the same in both and the
  // comparison above would still pass; the '#' gives it away.
  EXPECT_EQ(labels.find('#'), std::string::npos) << "every label is in the string table: " << labels;
  EXPECT_EQ(Label(card, "districtcard_buildingcosts"),
            TString(Text("district.residentialcost", Money(district->GetCost(0)), Money(district->GetCost(1)),
                         Money(district->GetCost(2)))
                        .c_str()));
  EXPECT_EQ(Label(card, "price_value"), TString(Text("common.money", Money(district->GetPrice())).c_str()));
  EXPECT_EQ(Label(card, "build_residential_amount"), TString("x0"));
  EXPECT_EQ(Label(card, "build_industrial_amount"), TString("x0"));
  // The pictures ending in 01 stand for a part that is absent. With something built, the same
  // icons change to 02, as a later test checks.
  ExpectPictures(card, {{"build_icon_residential", "hud/ico_res_01"},
                        {"build_icon_industrial", "hud/ico_ind_01"},
                        {"special_icon_stadium", "hud/ico_stad_01"},
                        {"special_icon_skyscraper", "hud/ico_skysc_01"},
                        {"special_icon_kesttower", "hud/ico_kesttwr_01"},
                        {"railroad_icon", "hud/ico_railrd_01"}});
  // Nobody switched this tab off: it started shown, and the update hides it because the district
  // has nothing to put there.
  EXPECT_FALSE(Shown(card, "hazard_tab")) << "neither bonus nor hazard";
  EXPECT_FALSE(Shown(card, "hazard_icon"));
  float color[4];
  // The expected band colour comes from the function that gives a district its colour, so the test
  // holds for any palette. Only the three colour channels are compared.
  DistrictColorFloat(district, color);
  const TVec4& band = card->GetColorGroupPicture().GetSprite("districtcard_color")->GetDrawParams().colour;
  EXPECT_EQ(band.x, color[0]);
  EXPECT_EQ(band.y, color[1]);
  EXPECT_EQ(band.z, color[2]);
}

TEST_F(DistrictCardTest, OwnersShowTheirTabAndToken) {
  DistrictCard* card = BuildCard();
  std::vector<Player*> players;
  // Each player's icon number is the seat plus one, so seat 3 gets icon 4. The tab's picture is
  // named by seat and the token's is looked up by icon.
  for (int seat = 0; seat < 4; ++seat) players.push_back(AddPlayer("P" + std::to_string(seat), seat + 1));
  District* district = model_->GetDistrictById(0);
  // The first and the last of four seats, which would catch a picture number that is off by one at
  // either end.
  for (int seat : {0, 3}) {
    district->SetOwner(players[static_cast<size_t>(seat)]);
    card->UpdateDistrict(district);
    EXPECT_TRUE(Shown(card, "owner_tab")) << seat;
    EXPECT_TRUE(Shown(card, "owner_tab_mover")) << seat;
    EXPECT_EQ(Picture(card, "owner_tab"), TTexture::Get(TString::Format("hud/ico_ownertab_0%d", seat + 1)));
    EXPECT_NE(Picture(card, "owner_tab"), nullptr);
    EXPECT_EQ(Picture(card, "owner_tab_mover"), GetPlayerIconTexture(seat + 1, 0));
  }
  // Goes back from owned to unowned on the same card, so tab and token must be hidden again and
  // not merely stay hidden.
  district->SetOwner(nullptr);
  card->UpdateDistrict(district);
  EXPECT_FALSE(Shown(card, "owner_tab"));
  EXPECT_FALSE(Shown(card, "owner_tab_mover"));
}

TEST_F(DistrictCardTest, AMortgagedDistrictShowsTheStampAndNoRent) {
  DistrictCard* card = BuildCard();
  District* district = model_->GetDistrictById(7);
  district->SetOwner(AddPlayer("Ann"));
  // The mortgage is a value in the district's data: any amount but 0 counts as mortgaged here, and
  // setting it to 0 lifts it again.
  district->GetData()->set_mortgage_value(800);
  card->UpdateDistrict(district);
  EXPECT_TRUE(Shown(card, "districtcard_mortgage"));
  // The district has an owner, so the zero rent comes from the mortgage and not from a missing
  // owner.
  EXPECT_EQ(Label(card, "rent_value"), TString(Text("common.money", Money(0)).c_str()));
  district->GetData()->set_mortgage_value(0);
  card->UpdateDistrict(district);
  EXPECT_FALSE(Shown(card, "districtcard_mortgage"));
  EXPECT_EQ(Label(card, "rent_value"), TString(Text("common.money", Money(district->GetRent(true, true))).c_str()));
}

TEST_F(DistrictCardTest, WhatStandsOnADistrictPicksItsPictures) {
  DistrictCard* card = BuildCard();
  District* district = model_->GetDistrictById(11);
  // Two buildings that count for more than one unit: this one adds 3 residential units and the
  // next 2 industrial ones. The amounts below are therefore x3 and x2, although only one building
  // of each kind stands there.
  Place(district, kResidentialTour);
  Place(district, kIndustrialDouble);
  Place(district, kStadium);
  Place(district, kSkyscraper);
  Place(district, kKestraneTower);
  // The railroad is a flag in the district's data and not a building, so it doesn't go through
  // Place.
  district->GetData()->set_railroad(true);
  card->UpdateDistrict(district);
  EXPECT_EQ(Label(card, "build_residential_amount"), TString("x3"));
  EXPECT_EQ(Label(card, "build_industrial_amount"), TString("x2"));
  ExpectPictures(card, {{"build_icon_residential", "hud/ico_res_02"},
                        {"build_icon_industrial", "hud/ico_ind_02"},
                        {"special_icon_stadium", "hud/ico_stad_02"},
                        {"special_icon_skyscraper", "hud/ico_skysc_02"},
                        {"special_icon_kesttower", "hud/ico_kesttwr_02"},
                        {"railroad_icon", "hud/ico_railrd_02"}});
}

TEST_F(DistrictCardTest, BonusOrHazardPicksTheHazardTabsPicture) {
  // Indexed by type - kSchool, so the order must follow the building types from kSchool to
  // kRubbishDump; a type added between them needs a picture here.
  const char* pictures[] = {"hud/ico_school_02",   "hud/ico_windmill_02", "hud/ico_watertower_02", "hud/ico_park_02",
                            "hud/ico_pwrplant_02", "hud/ico_sewage_02",   "hud/ico_prison_02",     "hud/ico_rubbish_02"};
  DistrictCard* card = BuildCard();
  for (int type = kSchool; type <= kRubbishDump; ++type) {
    // The type also serves as the district's number, which gives each building a district of its
    // own, so no district holds two of them.
    District* district = model_->GetDistrictById(type);
    Place(district, type);
    // Switches the tab on first, because an update alone does not bring back a hazard tab that was
    // switched off.
    card->ShowTabs(DistrictCard::kHazardTab, true);
    card->UpdateDistrict(district);
    EXPECT_TRUE(Shown(card, "hazard_tab")) << type;
    EXPECT_EQ(Picture(card, "hazard_icon"), TTexture::Get(pictures[type - kSchool])) << type;
    EXPECT_NE(Picture(card, "hazard_icon"), nullptr) << type;
  }
  // A hidden hazard tab stays hidden for a district with a hazard.
  card->ShowTabs(DistrictCard::kHazardTab, false);
  // The loop above has already put a building on this district, so the tab stays hidden because of
  // the switch and not for want of a picture.
  card->UpdateDistrict(model_->GetDistrictById(kPowerStation));
  EXPECT_FALSE(Shown(card, "hazard_tab"));
}

TEST_F(DistrictCardTest, TabGroupsShowAndHideByTheirBits) {
  DistrictCard* card = BuildCard();
  // A group's place in this list is its bit: price 1, build 2, special 4, railroad 8, hazard 16,
  // owner 32. The order must not change.
  const std::vector<std::vector<const char*>> groups = {
      {"price_tab", "price_text", "price_value", "rent_text", "rent_value"},
      {"build_tab", "build_icon_residential", "build_residential_amount", "build_icon_industrial",
       "build_industrial_amount"},
      {"special_tab", "special_icon_stadium", "special_icon_skyscraper", "special_icon_kesttower"},
      {"railroad_tab", "railroad_icon"},
      {"hazard_tab", "hazard_icon"},
      {"owner_tab"},
  };
  const auto expect = [&](int shown_mask, const std::string& when) {
    for (size_t group = 0; group < groups.size(); ++group) {
      for (const char* name : groups[group]) {
        // Shifts the group's bit down to the lowest place and tests it: for mask 10 only groups 1
        // and 3, build and railroad, are expected to show.
        EXPECT_EQ(Shown(card, name), (shown_mask >> group & 1) != 0) << when << " " << name;
      }
    }
  };
  // A mask without bits changes nothing, even with false, so all six groups still show: 63.
  card->ShowTabs(0, false);
  expect(63, "mask 0");
  card->ShowTabs(32, false);
  expect(31, "owner off");
  card->ShowOwner(true);
  EXPECT_TRUE(Shown(card, "owner_tab_mover"));
  card->ShowTabs(32, false);
  EXPECT_TRUE(Shown(card, "owner_tab_mover")) << "the owner group is the tab alone";
  // Takes 1 + 4 + 16 = 21 away from the 31 still shown and leaves 10, which is build and railroad.
  card->ShowTabs(1 | 4 | 16, false);
  expect(2 | 8, "price, special and hazard off");
  card->ShowTabs(63, true);
  expect(63, "all on");
  card->ShowTabs(DistrictCardInterface::kAllTabs, false);
  expect(0, "all off");
}

// SetPosition places the visible panel and not the card window, whose left edge lies 10 further
// left, at 610. The top is used unchanged.
TEST_F(DistrictCardTest, ThePanelsLeftEdgeLandsOnThePoint) {
  DistrictCard* card = BuildCard();
  card->SetPosition(TPoint{620, 150});
  EXPECT_EQ(card->FindChild("districtcard_panel", -1)->GetScreenRect().left, 620);
  EXPECT_EQ(card->GetRect().top, 150);
  card->SetDistrict(model_->GetDistrictById(3));
  EXPECT_TRUE(card->IsShown());
  // Null means no new district: the card keeps the one it has, so the name is still that of
  // district 3.
  card->UpdateDistrict(nullptr);
  EXPECT_EQ(Label(card, "districtcard_name"), platform_.strings.GetString(model_->GetDistrictById(3)->GetNameKey().c_str()));
  card->Hide();
  EXPECT_FALSE(card->IsShown());
}

// The popup point depends on where the player panel stands: x 50 for the panel at 0 and x 620 for
// the one at 596.
TEST_F(DistrictCardTest, PanelThumbnailsPopTheCardUpBesideThePanel) {
  DistrictCard* card = BuildCard();
  Player* ann = AddPlayer("Ann");
  District* district = model_->GetDistrictById(4);
  district->SetOwner(ann);
  PlayerView2* left = BuildPanel(0, 0);
  PlayerView2* right = BuildPanel(596, 0);
  left->SetPlayer(0, ann);
  right->SetPlayer(0, ann);
  for (PlayerView2* panel : {left, right}) {
    panel->BindDistrictThumbnails(card);
    panel->SetThumbnailsActive(true);
  }
  auto* icon = Find<CardThumbnail>(left, PlayerView2::kDistrictIconNames[4]);
  EXPECT_EQ(icon->GetPopupPoint().x, 50);
  EXPECT_EQ(Find<CardThumbnail>(right, PlayerView2::kDistrictIconNames[4])->GetPopupPoint().x, 620);
  // The move only marks the start of the hover; the card is checked after a frame has run.
  icon->OnMouseMove(TPoint{1, 1});
  Frame(10);
  EXPECT_TRUE(card->IsShown());
  EXPECT_EQ(Label(card, "districtcard_name"), platform_.strings.GetString(district->GetNameKey().c_str()));
  EXPECT_EQ(card->FindChild("districtcard_panel", -1)->GetScreenRect().left, 50);
  // The thumbnails are switched off while the card is open. Leaving the icon must still close it,
  // or the card would be stuck on screen.
  left->SetThumbnailsActive(false);
  icon->OnMouseLeave();
  EXPECT_FALSE(card->IsShown());
  // The card window of another class binds nothing.
  left->BindCardThumbnails(card);
  // BindCardThumbnails was handed a district card, which is not the card window these icons work
  // with, so the taxi icon keeps no target.
  EXPECT_EQ(Find<CardThumbnail>(left, "ico_taxi1")->GetTarget(), nullptr);
}

// Piles: one per colour group at (x + spacing * group, y + offset * card).
TEST_F(DistrictCardTest, PilesShowOneCardPerOwnedDistrictFromTheTop) {
  // The grid holds x, y, spacing and offset. Card 2 of pile 3, for instance, sits at x 60 + 16 * 3
  // = 108 and y 100 + 4 * 2 = 108.
  DistrictCardPackView piles(LuaGrid{60, 100, 16, 4});
  for (int pile = 0; pile < DistrictCardPackView::kPiles; ++pile) {
    for (int k = 0; k < DistrictCardPackView::kCardsPerPile; ++k) {
      ASSERT_NE(piles.GetCard(pile, k), nullptr);
      EXPECT_EQ(piles.GetCard(pile, k)->GetPosition().x, 60.0f + 16.0f * pile);
      EXPECT_EQ(piles.GetCard(pile, k)->GetPosition().y, 100.0f + 4.0f * k);
    }
  }
  // Counts the visible cards of a pile and also checks that they have no gap: a visible card's
  // index must equal the number already counted.
  const auto visible = [&](int pile) {
    int count = 0;
    for (int k = 0; k < DistrictCardPackView::kCardsPerPile; ++k) {
      if (piles.GetCard(pile, k)->IsVisible()) {
        EXPECT_EQ(k, count) << "from the top card down";
        ++count;
      }
    }
    return count;
  };
  // Clear and AddDistrict are each followed by UpdateVisibility before the cards are looked at,
  // since that is the call that brings the sprites in line with the districts.
  piles.Clear();
  piles.UpdateVisibility();
  for (int pile = 0; pile < DistrictCardPackView::kPiles; ++pile) EXPECT_EQ(visible(pile), 0);

  // Brown (0, 1) complete, azure one of three, blue (20, 21) complete.
  for (int id : {0, 1, 3, 20, 21}) piles.AddDistrict(model_->GetDistrictById(id));
  // A null district is accepted and adds nothing, so the counts below come from the five real ones
  // alone.
  piles.AddDistrict(nullptr);
  piles.UpdateVisibility();
  const int expected[DistrictCardPackView::kPiles] = {2, 1, 0, 0, 0, 0, 0, 2};
  for (int pile = 0; pile < DistrictCardPackView::kPiles; ++pile) EXPECT_EQ(visible(pile), expected[pile]) << pile;
  // Slots run on from pile to pile. Pile 1 begins at slot 3, and the district's index within its
  // group picks the slot from there.
  EXPECT_EQ(piles.GetPile().Get(3 + model_->GetDistrictById(3)->GetGroupIndex()), model_->GetDistrictById(3));
  // These are the two azure districts left out above, so pile 1 grows from one card to three.
  for (int id : {2, 4}) piles.AddDistrict(model_->GetDistrictById(id));
  piles.UpdateVisibility();
  EXPECT_EQ(visible(1), 3);
  piles.Clear();
  // Clear empties the slots and the counts at once; neither check needs UpdateVisibility first.
  EXPECT_EQ(piles.GetPile().Get(0), nullptr);
  EXPECT_EQ(piles.GetCount(0), 0);
}

}  // namespace
