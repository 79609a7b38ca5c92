// The in-game windows of the shipped layout as a player sees them together,
// with the longest names (16 wide letters) and the largest sums, laid out
// with the fonts the program draws with (xvfb-run with Mesa): no text or
// control is drawn over by another window, no two texts of a window lie over
// each other, no text is cut by its box and nothing leaves the screen.
#include <string>
#include <utility>
#include <vector>

#include "engine/windows/tests/support/layout_faults.h"
#include "engine/windows/text.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/base/local_text.h"
#include "game/presentation/advisor.h"
#include "game/presentation/tests/pixels/game_layout_pixels.h"
#include "game/presentation/tests/support/entity_layout_items.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/view_interfaces/choice_view_interfaces.h"
#include "game/view_interfaces/deal_interface.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/district_card_interface.h"
#include "game/view_interfaces/player_view2_interface.h"
#include "game/windows/buy_view.h"
#include "game/windows/deal/deal_dialog.h"
#include "game/windows/deal/deal_interface_window.h"
#include "game/windows/rent_view.h"
#include "game/windows/typed_bid.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr const char* kWideName = "WWWWWWWWWWWWWWWW";
constexpr const char* kLongName = "Maximilian Stone";
// The widest sums the panels and pop-ups show: six digits.
constexpr int32_t kLargeSum = 999999;

class LayoutFaultsTest : public GameLayoutPixels {
 protected:
  void SetUp() override {
    GameLayoutPixels::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The pop-ups' entity pictures and the token icons.
    for (const char* folder : {"menu", "game_static"}) {
      ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
    }
    InstallComputerPlayers();
    SimulationSetup setup;
    setup.seats.assign(static_cast<size_t>(seat_count_), SeatKind::kRandom);
    KestraneGame::Instance()->GetController()->SetModel(MakeSimulatedGame(setup), false);
    // As the program runs: the layout's labels are string-table keys.
    manager_->SetTranslateLabels(true);
    modal_ = OpenLayout();
    screen_ = dynamic_cast<GameWindow*>(modal_->FindChild("KestraneGameWindow", -1));
    ASSERT_NE(screen_, nullptr);
    screen_->AttachController();
    for (int seat = 0; seat < seat_count_; ++seat) {
      Player* player = Model()->GetPlayer(seat);
      player->GetData()->set_name(seat == 1 ? kLongName : kWideName);
      player->SetMoney(kLargeSum);
      for (int id = seat; id < 22; id += seat_count_) {
        District* district = Model()->GetDistrictById(id);
        player->AddDistrict(district);
        district->SetOwner(player);
      }
    }
    screen_->BindPlayerPanels();
    for (int seat = 0; seat < 4; ++seat) {
      // As the game shows them: a panel for each player, the last throw
      // under it.
      PlayerView2Interface* panel = screen_->GetPlayerPanel(seat);
      panel->ShowPanel(seat < seat_count_);
      if (seat >= seat_count_) continue;
      panel->Refresh();
      panel->ShowDiceValues(6, 6);
    }
    if (TWindow* bar = screen_->GetBoundWindow("actionbarview")) bar->Show();
  }

  GameModel* Model() { return KestraneGame::Instance()->GetController()->GetModel(); }
  GameViews& Views() { return screen_->GetViews(); }
  // The priciest district, whose card and pop-ups show the largest sums.
  District* Priciest() { return Model()->GetDistrictById(21); }

  // Every fault of what the screen shows now, the entity layer's pop-ups
  // under the screen's windows.
  void ExpectNoFaults(const std::string& scene) {
    DrawFrame();
    std::vector<LayoutItem> items;
    int next_piece = 1;
    AppendLayeredEntityItems(&next_piece, &items);
    const TRect screen = modal_->GetScreenRect();
    CollectLayoutItems(modal_, "", screen, 0, &next_piece, &items);
    for (const std::string& fault : LayoutFaults(items, screen)) ADD_FAILURE() << scene << ": " << fault;
  }

  TModalWindow* modal_ = nullptr;
  GameWindow* screen_ = nullptr;
  int seat_count_ = 4;
};

TEST_F(LayoutFaultsTest, ThePanelsAndTheActionBar) { ExpectNoFaults("panels"); }

TEST_F(LayoutFaultsTest, TheBuyPopUpWithItsDistrictCard) {
  BuyView buy;
  buy.SetPriceText(kLargeSum);
  buy.Show(21, true, true);
  Views().district_card->SetPosition(buy.GetCardPosition());
  Views().district_card->SetDistrict(Priciest());
  ExpectNoFaults("buy");
}

TEST_F(LayoutFaultsTest, TheRentPopUpWithItsDistrictCard) {
  RentView rent(Model());
  for (int seat = 0; seat < 4; ++seat) rent.AddPlayer(Model()->GetPlayer(seat));
  for (const char* owner : {kWideName, kLongName}) {
    Priciest()->GetOwner()->GetData()->set_name(owner);
    rent.Show(21, true, true, true);
    Views().district_card->SetPosition(rent.GetCardPosition());
    Views().district_card->SetDistrict(Priciest());
    ExpectNoFaults(std::string("rent to ") + owner);
  }
  // Disabled, its buttons leave the pointer's listeners before the display
  // goes.
  rent.Show(21, false, false, false);
  rent.Hide();
}

TEST_F(LayoutFaultsTest, TheAuctionWithItsDistrictCardAndItsPopUps) {
  AuctionDialogInterface* auction = Views().auction;
  const int humans[4] = {0, 0, 0, 0};
  auction->Open(humans, 0);
  auction->ShowAuctionAmount(Priciest());
  auction->OpenBidPopupAt(TypedBid::kMaximum);
  ExpectNoFaults("bid pop-up");
  // The district's price stands under its own caption, beside the opening
  // bid rather than between the title and it.
  {
    TWindow* price = modal_->FindChild("auction_amount", -1);
    const auto* caption = dynamic_cast<const TText*>(modal_->FindChild("auction_amount_caption", -1));
    const TWindow* bid = modal_->FindChild("bidpopup_value", -1);
    ASSERT_NE(price, nullptr);
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(bid, nullptr);
    EXPECT_TRUE(caption->IsShownUpToModal());
    EXPECT_EQ(std::string(caption->GetLabel().CStr()), std::string(LocalText("hud.auction.price").CStr()));
    const TRect over = caption->GetScreenRect();
    const TRect at = price->GetScreenRect();
    EXPECT_TRUE(over.bottom <= at.top && over.left < at.right && at.left < over.right)
        << "the caption " << LayoutRectText(over) << " over the price " << LayoutRectText(at);
    EXPECT_LE(at.right, bid->GetScreenRect().left) << "the price " << LayoutRectText(at) << " beside the bid "
                                                   << LayoutRectText(bid->GetScreenRect());
  }
  auction->CloseBidPopup();
  auction->StartBidding(kLargeSum);
  for (int slot = 0; slot < 4; ++slot) auction->Bid(slot);
  Views().district_card->SetPosition(auction->GetCardPosition());
  Views().district_card->ShowTabs(DistrictCardInterface::kAllTabs, true);
  Views().district_card->SetDistrict(Priciest());
  ExpectNoFaults("auction");
  // A bid beyond the bidder's worth asks first, over the card it bids on.
  ASSERT_TRUE(screen_->ConfirmSpending(kLargeSum * 100, Model()->GetPlayer(0)));
  ExpectNoFaults("auction spending question");
  Views().generic_dialog->Hide();
  // The refusal of a bid beyond a bidder's worth, in the lower banner.
  screen_->ShowLowerText(LocalText("negbal.auction", kWideName), GameWindow::kNoticeColor);
  ExpectNoFaults("auction refused bid");
  screen_->ShowLowerText(TString(), GameWindow::kNoticeColor);
  // The advisor counts down at its place.
  auto* advisor = dynamic_cast<Advisor*>(modal_->FindChild("advisor", -1));
  ASSERT_NE(advisor, nullptr);
  advisor->PlaceAtRest();
  advisor->SetPortrait(Advisor::kPortraitCount3);
  advisor->AddMessage("ui.auction.count3");
  advisor->Show();
  ExpectNoFaults("auction countdown");
  advisor->ClearMessages();
  auction->End();
  Views().district_card->Hide();
  auction->ShowWinner(Model()->GetPlayer(0), Priciest());
  ExpectNoFaults("auction won");
}

// A save that went wrong is told clear of the advisor, at each of its
// places along the bottom, its arrows shown.
TEST_F(LayoutFaultsTest, TheSaveNoticesBesideTheAdvisor) {
  auto* advisor = dynamic_cast<Advisor*>(modal_->FindChild("advisor", -1));
  ASSERT_NE(advisor, nullptr);
  advisor->SetEnabled(true);
  advisor->SetPortrait(Advisor::kPortraitCount3);
  advisor->AddMessage("ui.auction.count3");
  advisor->AddMessage("ui.auction.count3");
  advisor->Show();
  for (const char* notice : {"ui.ingame.savefailed", "ui.ingame.profilesnotsaved"}) {
    screen_->GetSaveNotice().Show(LocalText(notice));
    for (auto [place, name] : {std::pair{&Advisor::PlaceAtRest, "at rest"},
                               std::pair{&Advisor::PlaceBesidePopUp, "beside a pop-up"},
                               std::pair{&Advisor::PlaceBesideBuildPanel, "beside the build panel"}}) {
      (advisor->*place)();
      ExpectNoFaults(std::string(notice) + ", the advisor " + name);
    }
  }
  screen_->GetSaveNotice().Hide();
}

TEST_F(LayoutFaultsTest, TheDealScreenWithTheAdvisor) {
  auto* deal = dynamic_cast<DealInterfaceWindow*>(Views().deal);
  ASSERT_NE(deal, nullptr);
  deal->SetPlayers(Model()->GetPlayer(0), Model()->GetPlayer(1));
  // As the deal opens for a human: the panels and the bar's strip go, the
  // advisor speaks for the left side.
  for (int seat = 0; seat < 4; ++seat) screen_->GetPlayerPanel(seat)->ShowPanel(false);
  Views().action_bar->HideTopBar();
  deal->Open(false);
  auto* advisor = dynamic_cast<Advisor*>(modal_->FindChild("advisor", -1));
  ASSERT_NE(advisor, nullptr);
  advisor->PlaceAtLeft();
  advisor->SetEnabled(true);
  advisor->AddMessage("hud.deal.pick");
  advisor->Show();
  ExpectNoFaults("deal");
  // The note of a rent the deal settles, with two of the widest names, the
  // advisor on either side.
  deal->ShowSettledRent(Model()->GetPlayer(0), Model()->GetPlayer(2), kLargeSum);
  ExpectNoFaults("deal settling a rent");
  advisor->PlaceAtRight();
  ExpectNoFaults("deal settling a rent, the advisor at the right");
  advisor->PlaceAtLeft();
  // Under it the turn marks of the side composing, then of the side
  // answering.
  deal->Start(DealInterface::kUnlimited, DealInterface::kUnlimited);
  ExpectNoFaults("deal settling a rent, the left side's turn");
  deal->PassOffer(DealInterface::kPresenterSide);
  ExpectNoFaults("deal settling a rent, the right side answering");
  for (const DealResult result : {DealResult::kAccepted, DealResult::kRefused, DealResult::kExchangesSpent}) {
    deal->ShowResult(result);
    deal->UpdateArrows();
    ExpectNoFaults("deal result " + std::to_string(static_cast<int>(result)));
  }
  // A rent to negotiate: its caption on one line beside the amount.
  deal->Open(false);
  deal->SetAmountToNegotiate(kLargeSum);
  ExpectNoFaults("deal with a rent to negotiate");
  // The caption's text, wherever the row shows it, is one line high.
  TWindow* left = deal->FindChild("deal_dialog_left", -1);
  ASSERT_NE(left, nullptr);
  const TText* caption = nullptr;
  for (const char* name : {"card_name_text_0", "negotiation_caption"}) {
    const auto* text = dynamic_cast<const TText*>(left->FindChild(name, -1));
    if (text != nullptr && text->IsShownUpToModal() && text->GetLabel() == TString("Amount to negotiate : ")) {
      caption = text;
    }
  }
  ASSERT_NE(caption, nullptr);
  const TRect bounds = caption->GetTextBounds();
  EXPECT_LT(bounds.bottom - bounds.top, 2 * caption->GetLayout()->GetFontSize()) << "the caption wraps";
}

// A typed amount reads as every sum of the game: the bid pop-up's opening
// bid as the slot and the highest bid then show it, the deal's cash as its
// total ("$10K", never "$0.01M" beside "$10K").
TEST_F(LayoutFaultsTest, ATypedAmountReadsAsTheGameWritesMoney) {
  const auto label = [this](const char* name) {
    const auto* text = dynamic_cast<TText*>(modal_->FindChild(name, -1));
    return text != nullptr ? std::string(text->GetLabel().CStr()) : std::string("(no ") + name + ")";
  };
  const struct {
    int amount;
    const char* text;  // "{" the million glyph, "}" the thousand one
  } cases[] = {{TypedBid::kMinimum, "$10}"}, {990, "$990}"}, {1000, "$1{"}, {1250, "$1.25{"}, {999990, "$999.99{"}};
  AuctionDialogInterface* auction = Views().auction;
  const int humans[4] = {0, 0, 0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    auction->Open(humans, 0);
    auction->OpenBidPopupAt(c.amount);
    EXPECT_EQ(label("bidpopup_value"), c.text);
    auction->CloseBidPopup();
    auction->StartBidding(c.amount);
    EXPECT_EQ(label("slot1_bidtext"), c.text);
    EXPECT_EQ(label("highestbid_value"), c.text);
    auction->End();
  }
  auto* deal = dynamic_cast<DealInterfaceWindow*>(Views().deal);
  ASSERT_NE(deal, nullptr);
  deal->SetPlayers(Model()->GetPlayer(0), Model()->GetPlayer(1));
  deal->Open(false);
  DealDialog* side = deal->GetPanel(DealInterfaceWindow::kLeft);
  ASSERT_NE(side, nullptr);
  side->SetCashLimit(kLargeSum);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    side->Reset();
    side->SetCashLimit(kLargeSum);
    for (int step = 0; step < c.amount / DealDialog::kMillion; ++step) side->MillionsUp();
    for (int step = 0; step < c.amount % DealDialog::kMillion / DealDialog::kThousandStep; ++step) side->ThousandsUp();
    TWindow* left = deal->FindChild("deal_dialog_left", -1);
    ASSERT_NE(left, nullptr);
    const auto* amount = dynamic_cast<TText*>(left->FindChild("cash_amount_text", -1));
    const auto* total = dynamic_cast<TText*>(left->FindChild("result_deal_value_text", -1));
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(std::string(amount->GetLabel().CStr()), c.text);
    EXPECT_EQ(std::string(total->GetLabel().CStr()), c.text) << "cash alone: the total is the cash";
  }
}

// The total's caption stands clear of the last item slot's border, empty
// (dashed) or filled.
TEST_F(LayoutFaultsTest, TheDealsTotalStandsClearOfTheLastSlot) {
  auto* deal = dynamic_cast<DealInterfaceWindow*>(Views().deal);
  ASSERT_NE(deal, nullptr);
  deal->SetPlayers(Model()->GetPlayer(0), Model()->GetPlayer(1));
  deal->Open(false);
  DrawFrame();
  TWindow* left = deal->FindChild("deal_dialog_left", -1);
  ASSERT_NE(left, nullptr);
  const auto* caption = dynamic_cast<TText*>(left->FindChild("deal_total_caption", -1));
  ASSERT_NE(caption, nullptr);
  TRect words = caption->GetTextBounds();
  const TRect box = caption->GetScreenRect();
  words = TRect{box.left + words.left, box.top + words.top, box.left + words.right, box.top + words.bottom};
  for (const char* name : {"img_add_item_4", "btn_tradeitem_4"}) {
    const TWindow* slot = left->FindChild(name, -1);
    ASSERT_NE(slot, nullptr) << name;
    EXPECT_FALSE(RectsOverlap(words, slot->GetScreenRect(), 0))
        << name << " " << LayoutRectText(slot->GetScreenRect()) << " under the caption " << LayoutRectText(words);
  }
}

// The undo button of a district choice stands in the slot of the action
// bar's button that started the choice, wholly on the screen and on the bar,
// and no greyed look of that slot frames it.
TEST_F(LayoutFaultsTest, TheChoicesUndoButtonStandsOnTheBar) {
  TWindow* bar = screen_->GetBoundWindow("actionbarview");
  TWindow* undo = modal_->FindChild("select_district_cancel", -1);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(undo, nullptr);
  const TRect strip = bar->GetScreenRect();
  const struct {
    int kind;
    const char* button;
  } choices[] = {{1, "Btn_ActionBar_Build"},
                 {2, "Btn_ActionBar_BuildSpecial"},
                 {3, "Btn_ActionBar_Railroad"},
                 {4, "Btn_ActionBar_Hazard"},
                 {5, "Btn_ActionBar_Deal"}};
  // The bar's greyed looks as a railroad build shows them, with the build's.
  Views().action_bar->ShowRailroadDisabled(true);
  for (const auto& choice : choices) {
    // As a choice starts: the bar's buttons hidden, the undo at its place.
    Views().action_bar->HideAllButtons();
    screen_->ShowSelectCancel(true, choice.kind);
    const TRect at = undo->GetScreenRect();
    const TRect slot = bar->FindChild(choice.button, -1)->GetScreenRect();
    EXPECT_TRUE(at.top >= strip.top && at.bottom <= strip.bottom && at.bottom <= 600)
        << choice.button << ": " << LayoutRectText(at) << " beside the bar " << LayoutRectText(strip);
    EXPECT_EQ(at.left + at.right, slot.left + slot.right) << choice.button << ": centred on its slot";
    ExpectNoFaults(std::string("undo for ") + choice.button);
  }
  // Once the undo goes, the greyed looks are back.
  screen_->ShowSelectCancel(false, 0);
  for (const char* greyed : {"actionbar_build_disabled", "Btn_ActionBar_RailRoad_disabled"}) {
    EXPECT_TRUE(bar->FindChild(greyed, -1)->IsShownUpToModal()) << greyed;
  }
  Views().action_bar->ShowRailroadDisabled(false);
}

// A planning permission offers one kind of each family: whichever it is,
// it stands at its family's one place, and the free pieces are confirmed
// with "OK", not "Buy".
TEST_F(LayoutFaultsTest, ThePlanningPanelKeepsItsPlacesAndBuysNothing) {
  auto* panel = dynamic_cast<TWindow*>(Views().planning_permission);
  ASSERT_NE(panel, nullptr);
  screen_->ShowPlayerPanels(false);
  Views().planning_permission->Open(nullptr, nullptr, 21);
  const struct {
    int bonus;
    int hazard;
    const char* bonus_button;
    const char* hazard_button;
  } pairs[] = {{10, 16, "Btn_School", "Btn_Prison"},
               {11, 14, "Btn_WindFarm", "Btn_PowerStation"},
               {12, 15, "Btn_WaterTower", "Btn_SewagePlant"},
               {13, 17, "Btn_Park", "Btn_RubbishDump"}};
  TRect bonus_place{};
  TRect hazard_place{};
  for (const auto& pair : pairs) {
    Views().planning_permission->EnableButtons(false);
    Views().planning_permission->ShowTypeButton(pair.bonus, true);
    Views().planning_permission->ShowTypeButton(pair.hazard, true);
    Views().planning_permission->SetBonusAmount(99);
    Views().planning_permission->SetHazardAmount(99);
    // As the presenter names the offered kinds.
    Views().planning_permission->SetBonusDescription(LocalText(Building::GetTypeName(pair.bonus)));
    Views().planning_permission->SetHazardDescription(LocalText(Building::GetTypeName(pair.hazard)));
    const TRect bonus = panel->FindChild(pair.bonus_button, -1)->GetScreenRect();
    const TRect hazard = panel->FindChild(pair.hazard_button, -1)->GetScreenRect();
    if (pair.bonus == 10) {
      bonus_place = bonus;
      hazard_place = hazard;
    }
    EXPECT_EQ(LayoutRectText(bonus), LayoutRectText(bonus_place)) << pair.bonus_button;
    EXPECT_EQ(LayoutRectText(hazard), LayoutRectText(hazard_place)) << pair.hazard_button;
    Views().planning_permission->ShowBuyButton(true);
    Views().planning_permission->ShowCancelButton(true);
    // One kind of the pair may have no room on the district.
    Views().planning_permission->ShowNoRoom(LocalText("build.noroom", LocalText(Building::GetTypeName(pair.hazard))));
    ExpectNoFaults(std::string("planning with ") + pair.bonus_button);
  }
  const auto* label = dynamic_cast<const TText*>(panel->FindChild("Btn_Buy", -1)->FindChild("label", -1));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(std::string(label->GetLabel().CStr()), std::string(LocalText("common.ok.label").CStr()));
  Views().planning_permission->Close();
}

// Each row of the build panel that shows a count and a cost shows its
// level's picture, its button on or off; a level with no piece left shows
// no row.
TEST_F(LayoutFaultsTest, TheBuildPanelsRowsEachHaveAPicture) {
  auto* panel = dynamic_cast<TWindow*>(Views().build_normal);
  ASSERT_NE(panel, nullptr);
  screen_->ShowPlayerPanels(false);
  Views().build_normal->Open(nullptr, nullptr, 21);
  const char* const buttons[6] = {"Btn_Residential_Level1", "Btn_Residential_Level2", "Btn_Residential_Level3",
                                  "Btn_Industry_Level1",    "Btn_Industry_Level2",    "Btn_Industry_Level3"};
  const char* const amounts[6] = {"build_residentialamount_text", "build_residentialdoubleamount_text",
                                  "build_residentialtoweramount_text", "build_industryamount_text",
                                  "build_industrydoubleamount_text", "build_industrytoweramount_text"};
  // Buttons on (a level to choose), off (a piece in hand), and levels used up.
  for (const bool on : {true, false}) {
    for (int row = 0; row < 6; ++row) {
      const int count = row % 3 == 2 ? 0 : 9;
      Views().build_normal->SetLevelCost(row, kLargeSum);
      Views().build_normal->SetLevelAmount(row, count);
      Views().build_normal->ShowLevelButton(row, on && count > 0);
    }
    DrawFrame();
    for (int row = 0; row < 6; ++row) {
      const bool texts = panel->FindChild(amounts[row], -1)->IsShownUpToModal();
      const bool picture = panel->FindChild(buttons[row], -1)->IsShownUpToModal() ||
                           panel->FindChild((std::string(buttons[row]) + "_picture").c_str(), -1)->IsShownUpToModal();
      EXPECT_EQ(texts, row % 3 != 2) << buttons[row] << (on ? " on" : " off");
      EXPECT_EQ(picture, texts) << buttons[row] << (on ? " on" : " off");
    }
    ExpectNoFaults(on ? "build rows on" : "build rows off");
  }
  Views().build_normal->Close();
}

// Each row of the special panel, which lists every kind with its count and
// cost, shows its kind's picture, its button on (a kind to choose) or off
// (not allowed, used up, or a piece in hand).
TEST_F(LayoutFaultsTest, TheSpecialPanelsRowsEachHaveAPicture) {
  auto* panel = dynamic_cast<TWindow*>(Views().build_special);
  ASSERT_NE(panel, nullptr);
  screen_->ShowPlayerPanels(false);
  BuildSpecialViewInterface* special = Views().build_special;
  special->Open(nullptr, nullptr, 21);
  special->SetStadiumAmount(0);
  special->SetSkyscraperAmount(1);
  special->SetTowerAmount(9);
  special->SetStadiumCost(kLargeSum);
  special->SetSkyscraperCost(kLargeSum);
  special->SetTowerCost(kLargeSum);
  special->SetTotalCost(kLargeSum);
  special->SetCurrentMoney(kLargeSum);
  const char* const buttons[3] = {"Btn_Stadium", "Btn_Skyscraper", "Btn_KestraneTower"};
  for (const bool on : {false, true}) {
    special->EnableButtons(on);
    // The skyscraper is not allowed (the stadium is used up).
    if (on) special->ShowSkyscraperButton(false);
    DrawFrame();
    for (const char* button : buttons) {
      const TWindow* active = panel->FindChild(button, -1);
      const TWindow* greyed = panel->FindChild((std::string(button) + "_Disabled").c_str(), -1);
      EXPECT_TRUE(active->IsShownUpToModal() || (greyed != nullptr && greyed->IsShownUpToModal()))
          << button << (on ? " on" : " off");
    }
    ExpectNoFaults(on ? "special rows on" : "special rows off");
  }
  special->Close();
}

// The earthquake panel names the kinds that have no room on the district,
// under its kinds, as many as may be (one kind at least has room).
TEST_F(LayoutFaultsTest, TheEarthquakeNamesTheKindsWithoutRoom) {
  screen_->ShowPlayerPanels(false);
  EarthquakeViewInterface* earthquake = Views().earthquake;
  earthquake->Open(nullptr, nullptr, 21);
  for (int type = kPowerStation; type <= kRubbishDump; ++type) earthquake->SetParams(type, 99);
  earthquake->ShowTypeButton(kRubbishDump, true);
  earthquake->ShowNoRoom(LocalText("build.noroom", LocalText("hazard.powerstation") + ", " +
                                                       LocalText("hazard.sewageplant") + ", " +
                                                       LocalText("hazard.prison")));
  earthquake->ShowCancelButton(true);
  earthquake->ShowBuyButton(true);
  const auto* line = dynamic_cast<const TText*>(dynamic_cast<TWindow*>(earthquake)->FindChild("build_noroom_text", -1));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->IsShownUpToModal());
  ExpectNoFaults("earthquake without room for three kinds");
  earthquake->Close();
}

// A drawn card says that a press goes on: the line under its face, within
// the notice (a press there dismisses it); the plain notice, with its OK,
// has no such line.
TEST_F(LayoutFaultsTest, ADrawnCardSaysAPressGoesOn) {
  auto* notice = dynamic_cast<TWindow*>(Views().chance);
  ASSERT_NE(notice, nullptr);
  const auto* prompt = dynamic_cast<const TText*>(notice->FindChild("chance_prompt", -1));
  ASSERT_NE(prompt, nullptr);
  const Card* card = Model()->FindCardOfType(kCardSteal, 0);
  Views().chance->SetCard(card);
  Views().chance->ShowCard();
  DrawFrame();
  EXPECT_TRUE(prompt->IsShownUpToModal());
  EXPECT_NE(std::string(prompt->GetLabel().CStr()).find(LocalText("notice.dismiss").CStr()), std::string::npos)
      << prompt->GetLabel().CStr();
  const TWindow* face =
      modal_->FindChild(TString::Format("chancecard0%d", card->GetCategory() + 1).CStr(), -1);
  ASSERT_NE(face, nullptr);
  const TRect words = prompt->GetScreenRect();
  const TRect within = notice->GetScreenRect();
  EXPECT_GE(words.top, face->GetScreenRect().bottom) << LayoutRectText(words);
  EXPECT_TRUE(words.left >= within.left && words.right <= within.right && words.bottom <= within.bottom)
      << LayoutRectText(words) << " in " << LayoutRectText(within);
  Views().chance->Hide();
  EXPECT_FALSE(prompt->IsShownUpToModal());
  Views().chance->ShowNotice();
  EXPECT_FALSE(prompt->IsShownUpToModal()) << "the notice has its OK";
  Views().chance->Hide();
}

// A chance card's instruction keeps its row when the card closes and the
// advisor comes back beside it: it does not jump up over the board.
TEST_F(LayoutFaultsTest, TheCardsInstructionKeepsItsRow) {
  auto* advisor = dynamic_cast<Advisor*>(modal_->FindChild("advisor", -1));
  ASSERT_NE(advisor, nullptr);
  TText* banner = screen_->GetLowerText();
  ASSERT_NE(banner, nullptr);
  for (const char* key : {"feedback.chancesteal", "feedback.chancerepossessed1"}) {
    advisor->Hide();
    Views().chance->SetCard(Model()->FindCardOfType(kCardSteal, 0));
    Views().chance->ShowCard();
    screen_->ShowLowerInstruction(LocalText(key), GameWindow::kNoticeColor);
    screen_->PlaceLowerText();
    const TRect under_card = banner->GetScreenRect();
    Views().chance->Hide();
    advisor->PlaceAtRest();
    advisor->SetEnabled(true);
    advisor->AddMessage("quickhint.chance");
    advisor->Show();
    screen_->PlaceLowerText();
    const TRect beside_advisor = banner->GetScreenRect();
    EXPECT_EQ(beside_advisor.bottom, under_card.bottom) << key << ": " << LayoutRectText(beside_advisor);
    EXPECT_GE(beside_advisor.top, under_card.top - 28) << key << ": " << LayoutRectText(beside_advisor);
    ExpectNoFaults(std::string(key) + " beside the advisor");
    advisor->ClearMessages();
  }
}

// The intervention button, which shows the seat's key, stands clear of the
// name plate.
TEST_F(LayoutFaultsTest, TheKeyBadgeLeavesTheNamePlate) {
  for (int seat = 0; seat < 4; ++seat) {
    auto* panel = dynamic_cast<TWindow*>(screen_->GetPlayerPanel(seat));
    ASSERT_NE(panel, nullptr);
    const TRect plate = panel->FindChild("player_name_panel", -1)->GetScreenRect();
    const TRect badge = panel->FindChild("btn_intervention", -1)->GetScreenRect();
    EXPECT_FALSE(RectsOverlap(plate, badge, 0)) << seat << ": the plate " << LayoutRectText(plate) << ", the key "
                                                << LayoutRectText(badge);
  }
  for (int seat = 0; seat < 4; ++seat) screen_->GetPlayerPanel(seat)->ShowInterventionButton(true);
  ExpectNoFaults("panels with their keys");
}

// The deal's picker names its districts as the board does, each in its
// own row beside its group's colour, every row inside the picker; with all
// districts and cards to pick, nothing overlaps.
TEST_F(LayoutFaultsTest, TheDealsPickerNamesItsDistricts) {
  auto* deal = dynamic_cast<DealInterfaceWindow*>(Views().deal);
  ASSERT_NE(deal, nullptr);
  Player* player = Model()->GetPlayer(0);
  for (int id = 0; id < 22; ++id) {
    District* district = Model()->GetDistrictById(id);
    if (district->GetOwner() != nullptr) district->GetOwner()->RemoveDistrict(district);
    district->SetOwner(player);
    player->AddDistrict(district);
  }
  for (int id = 0; id < 6; ++id) player->AddCard(Model()->GetCardById(id));
  deal->SetPlayers(player, Model()->GetPlayer(1));
  deal->Open(false);
  DealDialog* side = deal->GetPanel(DealInterfaceWindow::kLeft);
  ASSERT_NE(side, nullptr);
  side->SetCashLimit(kLargeSum);
  side->HandleAction(DealDialog::kBeginAdd, 0);
  ASSERT_TRUE(side->IsPending());
  const TWindow* picker = side->FindChild("pop_deal_panel", -1);
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(picker->IsShownUpToModal());
  for (int id = 0; id < 22; ++id) {
    TWindow* row = side->GetPickerIcon(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_TRUE(row->IsShownUpToModal()) << id;
    const auto* label = dynamic_cast<const TText*>(row->FindChild("label", -1));
    ASSERT_NE(label, nullptr) << id;
    EXPECT_EQ(label->GetLabel(), LocalText(Model()->GetDistrictById(id)->GetNameKey().c_str())) << id;
    EXPECT_TRUE(RectEncloses(picker->GetScreenRect(), row->GetScreenRect())) << id;
  }
  ExpectNoFaults("deal picker");
}

// The advisor at its places for two, three and four players, with a hint
// of three lines, over the windows it shares the screen with.
class AdvisorLayoutTest : public LayoutFaultsTest, public ::testing::WithParamInterface<int> {
 protected:
  AdvisorLayoutTest() { seat_count_ = GetParam(); }

  // The advisor's picture lies clear of the pop-up's frame (the first
  // shown group of the entity layer): its bubble is no lid on the frame's
  // corner, even where that corner holds nothing.
  void ExpectClearOfThePopUpFrame(const std::string& scene) {
    std::vector<LayoutItem> items;
    int next_piece = 1;
    AppendLayeredEntityItems(&next_piece, &items);
    ASSERT_FALSE(items.empty()) << scene << ": no pop-up shown";
    ASSERT_TRUE(items.front().picture) << scene << ": " << items.front().path;
    const TWindow* panel = screen_->GetAdvisor()->FindChild("advisor_panel", -1);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(RectsOverlap(panel->GetScreenRect(), items.front().rect, 0))
        << scene << ": the advisor " << LayoutRectText(panel->GetScreenRect()) << " over the frame "
        << LayoutRectText(items.front().rect);
  }

  Advisor* ShowAdvisor(const char* key) {
    auto* advisor = dynamic_cast<Advisor*>(modal_->FindChild("advisor", -1));
    if (advisor == nullptr) return nullptr;
    advisor->ClearMessages();
    advisor->SetEnabled(true);
    advisor->AddMessage(key);
    advisor->Show();
    return advisor;
  }
};

TEST_P(AdvisorLayoutTest, TheAdvisorCoversNothingAndNothingCoversIt) {
  GameViews& views = Views();
  ASSERT_NE(ShowAdvisor("quickhint.planning"), nullptr);
  screen_->GetAdvisor()->PlaceAtRest();
  // Every action of the bar at once.
  if (TWindow* bar = screen_->GetBoundWindow("actionbarview")) {
    for (TWindow* button : bar->GetChildren()) {
      if (std::string(button->GetName().CStr()).rfind("Btn_ActionBar_", 0) == 0) button->Show();
    }
  }
  ExpectNoFaults("panels");
  screen_->ShowPlayerTurnText();
  ExpectNoFaults("turn banner");
  screen_->HidePlayerTurnText();
  screen_->ShowLowerText(LocalText("negbal.auction", TString(kWideName)), GameWindow::kNoticeColor);
  ExpectNoFaults("lower banner");
  screen_->GetLowerText()->Hide();
  // As the mortgage choice shows it: the player panels hidden, its words
  // in the upper banner.
  screen_->ShowPlayerPanels(false);
  screen_->ShowUpperText(LocalText("ui.ingame.selectdistrict"), GameWindow::kNoticeColor);
  views.mortgage->SetPlayerMoney(-kLargeSum);
  views.mortgage->SetValue(kLargeSum);
  views.mortgage->Show();
  ExpectNoFaults("mortgage");
  views.mortgage->Hide();
  screen_->HideUpperText();
  screen_->ShowPlayerPanels(true);
  views.resign_dialog->Show();
  ExpectNoFaults("resign");
  views.resign_dialog->Hide();
  {
    BuyView buy;
    buy.SetPriceText(kLargeSum);
    buy.Show(21, true, true);
    screen_->GetAdvisor()->PlaceBesidePopUp();
    Views().district_card->SetPosition(buy.GetCardPosition());
    Views().district_card->SetDistrict(Priciest());
    ExpectNoFaults("buy");
    ExpectClearOfThePopUpFrame("buy");
    buy.Hide();
  }
  {
    // As the rent opens it: the card beside the pop-up, the advisor beside
    // it with the rent's hints.
    RentView rent(Model());
    for (int seat = 0; seat < seat_count_; ++seat) rent.AddPlayer(Model()->GetPlayer(seat));
    rent.Show(21, true, true, true);
    Views().district_card->SetPosition(rent.GetCardPosition());
    Views().district_card->SetDistrict(Priciest());
    screen_->GetAdvisor()->PlaceBesidePopUp();
    for (const char* key : {"quickhint.owneddistrict", "quickhint.reservecards", "quickhint.rentdodgecard",
                            "quickhint.taxi"}) {
      ShowAdvisor(key);
      ExpectNoFaults(std::string("rent with ") + key);
      ExpectClearOfThePopUpFrame(std::string("rent with ") + key);
    }
    rent.Show(21, false, false, false);
    rent.Hide();
  }
  Views().district_card->Hide();
  screen_->GetAdvisor()->PlaceAtRest();
  // The auction's countdown at the advisor's place.
  AuctionDialogInterface* auction = Views().auction;
  int kinds[4];
  for (int slot = 0; slot < 4; ++slot) {
    kinds[slot] = slot < seat_count_ ? AuctionDialogInterface::kSlotHuman : AuctionDialogInterface::kSlotEmpty;
  }
  auction->Open(kinds, 0);
  auction->ShowAuctionAmount(Priciest());
  auction->StartBidding(kLargeSum);
  Views().district_card->SetPosition(auction->GetCardPosition());
  Views().district_card->ShowTabs(DistrictCardInterface::kAllTabs, true);
  Views().district_card->SetDistrict(Priciest());
  ShowAdvisor("ui.auction.count3");
  ExpectNoFaults("auction countdown");
  auction->End();
  Views().district_card->Hide();
}

// The build view as a build opens it: the player panels hidden, the card
// at the upper left with its tabs hidden, the panel at the right, the
// advisor beside it with a hint.
TEST_P(AdvisorLayoutTest, TheAdvisorBesideTheBuildPanel) {
  GameViews& views = Views();
  screen_->ShowPlayerPanels(false);
  views.build_normal->Open(nullptr, nullptr, 21);
  for (int row = 0; row < 6; ++row) {
    views.build_normal->SetLevelCost(row, kLargeSum);
    views.build_normal->SetLevelAmount(row, 99);
  }
  views.build_normal->SetCurrentMoney(kLargeSum);
  views.build_normal->SetTotalCost(kLargeSum);
  views.build_normal->SetUnitsLeft(9);
  views.build_normal->SetUnitsTotal(9);
  views.build_normal->EnableBuyCancel(true);
  views.district_card->SetPosition(TPoint{12, 12});
  views.district_card->ShowTabs(DistrictCardInterface::kAllTabs, false);
  views.district_card->SetDistrict(Priciest());
  views.district_card->ShowOwner(false);
  ASSERT_NE(ShowAdvisor("quickhint.buildinterface"), nullptr);
  screen_->GetAdvisor()->PlaceBesideBuildPanel();
  ExpectNoFaults("build");
  views.build_normal->Close();
  views.district_card->Hide();
}

// A chance card's instruction, which stays in the lower banner through the
// district choice it asks for, beside the advisor with the card's hint.
TEST_P(AdvisorLayoutTest, TheCardsInstructionsInTheLowerBanner) {
  ASSERT_NE(ShowAdvisor("quickhint.chance"), nullptr);
  screen_->GetAdvisor()->PlaceAtRest();
  const struct {
    const char* key;
    int card_type;
  } instructions[] = {{"feedback.chanceauction", kCardAuction},        {"feedback.chanceprison", kCardOvercrowding},
                      {"feedback.chancerailroad", kCardRailroad},      {"feedback.chancefreebuild1", kCardFreeBuild},
                      {"feedback.chancesewage", kCardSewage},          {"feedback.chanceearthquake1", kCardEarthquake},
                      {"feedback.chanceearthquake2", kCardEarthquake}, {"feedback.chanceinheritance", kCardInheritance},
                      {"feedback.chancesteal", kCardSteal},
                      {"feedback.chancerepossessed1", kCardRepossessed}};
  for (const auto& instruction : instructions) {
    // The card that gives it is on show, then the choice it asks for.
    Views().chance->SetCard(Model()->FindCardOfType(instruction.card_type, 0));
    Views().chance->ShowCard();
    screen_->ShowLowerInstruction(LocalText(instruction.key), GameWindow::kNoticeColor);
    ExpectNoFaults(std::string(instruction.key) + " under its card");
    Views().chance->Hide();
    ExpectNoFaults(instruction.key);
  }
  // Every card's own words, over the longest line a card gives.
  screen_->ShowLowerText(LocalText("feedback.chancerepossessed2"), GameWindow::kNoticeColor);
  for (int type = kCardTaxi; type <= kCardSteal; ++type) {
    const Card* card = Model()->FindCardOfType(type, 0);
    ASSERT_NE(card, nullptr) << type;
    Views().chance->SetCard(card);
    Views().chance->ShowCard();
    ExpectNoFaults("the card of type " + std::to_string(type));
    Views().chance->Hide();
  }
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, AdvisorLayoutTest, ::testing::Values(2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Players";
                         });

TEST_F(LayoutFaultsTest, TheDialogsAndNotices) {
  GameViews& views = Views();
  const auto each = [this](const char* scene, auto show, auto hide) {
    show();
    ExpectNoFaults(scene);
    hide();
  };
  views.generic_dialog->Setup("Trade", "Trade with WWWWWWWWWWWWWWWW for $999.999M?", "Yes", "No");
  each("question", [] {}, [&] { views.generic_dialog->Hide(); });
  each("resign", [&] { views.resign_dialog->Show(); }, [&] { views.resign_dialog->Hide(); });
  each("negative balance", [&] { views.negative_balance->Show(0xFFFFFFFF); }, [&] { views.negative_balance->Hide(); });
  each("intervention", [&] { views.intervention->Show(Model()->GetPlayer(0)); },
       [&] { views.intervention->Hide(); });
  each("industry tax", [&] { views.industry_tax->Show(true, true); }, [&] { views.industry_tax->Hide(); });
  each("no industry tax", [&] { views.industry_tax->Show(false, false); }, [&] { views.industry_tax->Hide(); });
  each("mortgage", [&] {
        screen_->ShowPlayerPanels(false);
        screen_->ShowUpperText(LocalText("ui.ingame.selectdistrict"), GameWindow::kNoticeColor);
        views.mortgage->SetPlayerMoney(-kLargeSum);
        views.mortgage->SetValue(kLargeSum);
        views.mortgage->Show();
      }, [&] {
        views.mortgage->Hide();
        screen_->HideUpperText();
        screen_->ShowPlayerPanels(true);
      });
  for (int mode = 0; mode < 3; ++mode) {
    each("jail", [&] { views.jail->SetMode(mode, true, 3); }, [&] { views.jail->End(); });
  }
  // Each card of the deck on its face.
  for (int id = 0; id < 26; ++id) {
    const Card* card = Model()->GetCardById(id);
    each("chance card", [&] {
      views.chance->SetCard(card);
      views.chance->ShowCard();
    }, [&] { views.chance->Hide(); });
  }
  // A taxi offer before the draw.
  each("chance notice", [&] { views.chance->ShowNotice(); }, [&] { views.chance->Hide(); });
  for (NoticeDialogInterface* notice :
       {views.go_notice, views.free_parking_notice, views.go_to_jail_notice, views.just_visiting_notice}) {
    each("notice", [&] { notice->Show(); }, [&] { notice->Hide(); });
  }
}

}  // namespace
