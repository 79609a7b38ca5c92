// What reaches the game screen's input listeners and in which order, the
// pop-ups' messages, the intervention keys through the screen, and the
// player panels the screen binds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/event.h"
#include "entity/mouse_context.h"
#include "game/base/popup_buttons.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/presentation/tests/screen/screen_fakes.h"
#include "game/rules/player.h"
#include "game/rules/request_manager.h"
#include "game/view_interfaces/dice_view_interface.h"
#include "game/windows/rent_view.h"
#include "gen_src/PlayerData.pb.h"

namespace {

class GameScreenInput : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    TestPanel::log = &calls_;
    script_->RegisterWindowType("TestPanel", &TestPanel::Create);
  }
  void TearDown() override {
    GameScreenTest::TearDown();
    TestPanel::log = nullptr;
  }
  // A screen in play over a game of the seats, with a panel per seat
  // ("p0" ... ) in "playerpanels" when asked.
  GameWindow* PlayingScreen(std::vector<SeatKind> seats, bool with_panels = false) {
    const int players = static_cast<int>(seats.size());
    SetGame(SimulatorGame(std::move(seats)));
    GameWindow* screen = OpenScreen();
    if (!screen) return nullptr;
    if (with_panels) {
      // In place of the layout's panels; front to back: the panel made
      // last is visited first.
      screen->FindChild("playerpanels", -1)->DeleteChildren();
      std::string panels = "MakeDialog {";
      for (int i = players - 1; i >= 0; --i) panels += " TestPanel { name = 'p" + std::to_string(i) + "' },";
      EXPECT_TRUE(manager_->RunScriptString(screen->FindChild("playerpanels", -1), (panels + " }").c_str()));
    }
    EXPECT_TRUE(EnterPlay(screen));
    calls_.clear();
    return screen;
  }

  CallLog calls_;
};

// Every listener hears moves, releases, other buttons and keys in list
// order; a press goes down the list only until one takes it.
TEST_F(GameScreenInput, ListenersHearTheInputInOrderAndAPressStopsWhereItIsTaken) {
  GameWindow* screen = PlayingScreen({SeatKind::kRandom, SeatKind::kRandom});
  // Dice that wait for no throw take no press.
  EXPECT_FALSE(screen->OnMouseDown(TPoint{5, 6}));
  calls_.clear();
  NotingListener a(&calls_, "A"), b(&calls_, "B", true), c(&calls_, "C");
  for (InputListener* listener : std::vector<InputListener*>{&a, &b, &c}) screen->AddInputListener(listener);

  EXPECT_FALSE(screen->OnMouseMove(TPoint{5, 6}));
  EXPECT_EQ(screen->GetLastMousePosition(), (TPoint{5, 6})) << "then the screen's own handler";
  EXPECT_TRUE(screen->OnMouseDown(TPoint{5, 6})) << "B takes the press";
  EXPECT_FALSE(screen->OnMouseUp(TPoint{5, 6}));
  EXPECT_FALSE(screen->OnMouseButton(TPoint{5, 6}, 3));
  EXPECT_FALSE(screen->OnKeyUp(65));
  EXPECT_FALSE(screen->OnKeyDown(65, 0)) << "the listeners' answers do not count";
  const CallLog expected = {"A move",       "B move",       "C move",       "A down",      "B down",
                            "A up",         "B up",         "C up",         "A button 3",  "B button 3",
                            "C button 3",   "A keyup 65",   "B keyup 65",   "C keyup 65",  "A keydown 65",
                            "B keydown 65", "C keydown 65"};
  EXPECT_EQ(calls_, expected);

  // Without a taker the press goes on to the entity layer, which captures
  // nothing here.
  screen->RemoveInputListener(&b);
  calls_.clear();
  EXPECT_FALSE(screen->OnMouseDown(TPoint{5, 6}));
  EXPECT_EQ(calls_, (CallLog{"A down", "C down"}));
  EXPECT_EQ(KVMouseContext::Instance()->GetCapturedEntity(), nullptr);
}

// Thrown by the action bar's button, the dice were never clicked: the
// presses after the throw reach what lies behind them (the board's pick of
// a district a chance card asks for), while rolling and after.
TEST_F(GameScreenInput, PressesAfterAThrowFromTheBarPassTheDice) {
  GameWindow* screen = PlayingScreen({SeatKind::kRandom, SeatKind::kRandom});
  DiceViewInterface* dice = screen->GetViews().dice;
  ASSERT_NE(dice, nullptr);
  NotingListener board(&calls_, "board", true);
  screen->AddInputListener(&board);
  dice->WaitForThrow();
  ASSERT_TRUE(dice->Roll(2, 5));
  EXPECT_TRUE(screen->OnMouseDown(TPoint{400, 300}));
  for (int frame = 0; frame < 300 && !dice->IsRollDone(); ++frame) dice->Update(16);
  EXPECT_TRUE(screen->OnMouseDown(TPoint{400, 300}));
  EXPECT_EQ(calls_, (CallLog{"board down", "board down"}));
  EXPECT_FALSE(dice->IsClicked());
}

// A listener that removes (and deletes) a later one in mid-pass: the later
// one hears nothing more; one appended in mid-pass hears the same event.
TEST_F(GameScreenInput, ListenersChangedInMidPass) {
  GameWindow* screen = PlayingScreen({SeatKind::kRandom, SeatKind::kRandom});
  NotingListener first(&calls_, "first"), appended(&calls_, "appended");
  auto doomed = std::make_unique<NotingListener>(&calls_, "doomed");
  first.on_key = [&] {
    screen->RemoveInputListener(doomed.get());
    doomed.reset();
    screen->AddInputListener(&appended);
    first.on_key = nullptr;
  };
  screen->AddInputListener(&first);
  screen->AddInputListener(doomed.get());
  screen->OnKeyDown(65, 0);
  EXPECT_EQ(calls_, (CallLog{"first keydown 65", "appended keydown 65"}));
}

// Each pop-up button's message pushes its id (value 0) into the button
// buffer; any other message goes to the listeners and pushes nothing. A
// poll of a pending id empties the buffer.
TEST_F(GameScreenInput, PopupMessagesReachTheButtonBuffer) {
  GameWindow* screen = PlayingScreen({SeatKind::kRandom, SeatKind::kRandom});
  NotingListener listener(&calls_, "L");
  screen->AddInputListener(&listener);
  const std::pair<const char*, int32_t> cases[] = {
      {"OnSelectDistrictCancel", 16}, {"OnBuyPopupButtonBuy", 5},    {"OnBuyPopupButtonAuction", 6},
      {"OnRentPopupButtonPay", 7},    {"OnRentPopupButtonDeal", 8},  {"OnRentPopupButtonUseRentDodge", 9},
  };
  for (const auto& [message, id] : cases) {
    SCOPED_TRACE(message);
    Run(std::string("SendCustomGameMessage('") + message + "')");
    EXPECT_TRUE(screen->HasButton(id));
    EXPECT_EQ(screen->GetButtonBuffer()->GetEntries().back(), (ButtonBuffer::Entry{id, 0}));
  }
  EXPECT_TRUE(calls_.empty());
  screen->RemoveButton(3);
  EXPECT_EQ(screen->GetButtonBuffer()->GetEntries().size(), 6u) << "3 is not pending";
  screen->RemoveButton(7);
  EXPECT_TRUE(screen->GetButtonBuffer()->GetEntries().empty());

  Run("SendCustomGameMessage('OnBuyPopupButtonBuyNow')");
  EXPECT_TRUE(screen->GetButtonBuffer()->GetEntries().empty());
  EXPECT_EQ(calls_, CallLog{"L message OnBuyPopupButtonBuyNow"});
}

// Seat keys through the screen: a human's key toggles his request and his
// panel's icon; the current player's and a computer player's keys do
// nothing; a seat without a player neither.
TEST_F(GameScreenInput, InterventionKeysToggleRequestsAndIcons) {
  GameWindow* screen = PlayingScreen({SeatKind::kRandom, SeatKind::kRandom, SeatKind::kComputer}, true);
  GameModel* model = KestraneGame::Instance()->GetController()->GetModel();
  RequestManager* requests = model->GetRequestManager();
  const int current = model->GetCurrentPlayerId();
  const int other = 1 - current;
  const int8_t keys[] = {'Q', 'V'};
  screen->OnKeyDown(keys[other], 0);
  EXPECT_TRUE(requests->HasRequest(other));
  screen->OnKeyDown(static_cast<int8_t>(keys[other] + 32), 0);  // the lower-case letter
  EXPECT_FALSE(requests->HasRequest(other));
  screen->OnKeyDown(keys[current], 0);
  EXPECT_FALSE(requests->HasRequest(current));
  const std::string p_other = "p" + std::to_string(other), p_current = "p" + std::to_string(current);
  EXPECT_EQ(calls_, (CallLog{p_other + ": icon shown", p_other + ": icon hidden", p_current + ": icon hidden"}));
  calls_.clear();
  screen->OnKeyDown('P', 0);       // the computer player
  screen->OnKeyDown(kKeyArrowDown, 0);  // no fourth player
  EXPECT_FALSE(requests->HasRequest(2));
  EXPECT_TRUE(calls_.empty());
}

// The panels are bound to their players in seat order; a player who is out
// gets his mover hidden and his panel inactive; a resumed game selects the
// current player's panel.
TEST_F(GameScreenInput, PanelsAreBoundToThePlayers) {
  auto model = SimulatorGame({SeatKind::kRandom, SeatKind::kRandom, SeatKind::kRandom});
  model->GetPlayer(1)->GetData()->set_active(false);
  model->SetCurrentPlayerId(2);
  SetGame(std::move(model), true);
  GameWindow* screen = OpenScreen();
  screen->FindChild("playerpanels", -1)->DeleteChildren();
  ASSERT_TRUE(manager_->RunScriptString(screen->FindChild("playerpanels", -1),
                                        "MakeDialog { TestPanel { name = 'p2' }, TestPanel { name = 'p1' },"
                                        " TestPanel { name = 'p0' } }"));
  calls_.clear();
  ASSERT_TRUE(EnterPlay(screen));
  const CallLog bound(calls_.begin(), calls_.begin() + 12);
  const CallLog expected = {
      "p0: player 0", "p0: district thumbnails", "p0: card thumbnails", "p1: player 1",
      "p1: district thumbnails", "p1: card thumbnails", "p1: hide mover", "p1: inactive",
      "p2: player 2", "p2: selected", "p2: district thumbnails", "p2: card thumbnails",
  };
  EXPECT_EQ(bound, expected);
  EXPECT_EQ(screen->GetPlayerPanelCount(), 3);
  EXPECT_EQ(screen->GetPlayerPanel(3), nullptr);
  EXPECT_EQ(screen->GetPlayerPanel(-1), nullptr);

  calls_.clear();
  screen->SelectPlayerPanel(0);
  screen->RefreshPlayerViews();
  EXPECT_EQ(calls_, (CallLog{"p0: selected", "p1: unselected", "p2: unselected", "p0: refresh", "p1: refresh",
                             "p2: refresh"}));
}

// "OnButtonTaxi" presses and hides the seat's taxi button; a seat without
// a panel, or any other number, does nothing.
TEST_F(GameScreenInput, TheTaxiButtonOfASeat) {
  PlayingScreen({SeatKind::kRandom, SeatKind::kRandom}, true);
  Run("OnButtonTaxi(1)");
  EXPECT_EQ(calls_, (CallLog{"p1: taxi pressed", "p1: taxi hidden"}));
  calls_.clear();
  for (const char* seat : {"2", "-1", "1e12", "'x'", "nil", "0/0"}) {
    Run(std::string("OnButtonTaxi(") + seat + ")");
    EXPECT_TRUE(calls_.empty() || calls_ == CallLog({"p0: taxi pressed", "p0: taxi hidden"})) << seat;
    calls_.clear();
  }
}

// A window of the layout finds the screen among its parents as a
// GameScreen, and what it reaches through it is the screen's own: the
// listeners, the button buffer and the rent pop-up.
TEST_F(GameScreenInput, WindowsReachTheScreenAsAGameScreen) {
  GameWindow* screen = PlayingScreen({SeatKind::kRandom, SeatKind::kRandom}, true);
  GameScreen* found = nullptr;
  for (TWindow* window = screen->FindChild("p1", -1); window && !found; window = window->GetParent()) {
    found = dynamic_cast<GameScreen*>(window);
  }
  ASSERT_EQ(found, static_cast<GameScreen*>(screen));

  NotingListener listener(&calls_, "L");
  found->AddInputListener(&listener);
  found->AddInputListener(&listener);
  screen->OnKeyUp(65);
  EXPECT_EQ(calls_, (CallLog{"L keyup 65", "L keyup 65"}));
  calls_.clear();
  found->RemoveInputListener(&listener);
  screen->OnKeyUp(65);
  EXPECT_TRUE(calls_.empty()) << "both entries left";

  Run("SendCustomGameMessage('OnRentPopupButtonPay')");
  EXPECT_EQ(found->GetButtonBuffer(), screen->GetButtonBuffer());
  EXPECT_TRUE(found->GetButtonBuffer()->HasButton(7));
  EXPECT_NE(found->GetRentView(), nullptr);
  EXPECT_EQ(static_cast<RentViewInterface*>(found->GetRentView()), screen->GetViews().rent);
}

}  // namespace
