// The intervention keys: which key stands for which seat, who may ask, and
// the icon that follows the request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/event.h"
#include "game/base/intervention_request_manager.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/request_manager.h"
#include "game/rules/tests/fake_computer_player.h"

namespace {

// Checks how InterventionRequestManager turns key presses into seat requests, using a FakeScreen
// that hands out a model and records each icon change in order as text. MakeGame builds a model
// with chosen human and computer seats and a current player; a manager is then created on the
// screen, enabled and fed keys. The outcome is read from the last key's answer, the model's
// request list and the recorded icons.
class FakeScreen : public InterventionScreen {
 public:
  GameModel* GetInterventionModel() override { return model; }
  void ShowInterventionIcon(int player_index, bool shown) override {
    icons.push_back(std::to_string(player_index) + (shown ? " shown" : " hidden"));
  }
  GameModel* model = nullptr;
  std::vector<std::string> icons;
};

class InterventionKeysTest : public ::testing::Test {
 protected:
  // Seats listed in `computers` get a computer player.
  void MakeGame(int players, std::vector<int> computers, int current) {
    InstallFakeComputerPlayers();
    model_ = std::make_unique<GameModel>(7u);
    for (int i = 0; i < players; ++i) {
      Player* player = model_->AddPlayer();
      for (int c : computers) {
        if (c == i) player->CreateAI();
      }
    }
    model_->SetCurrentPlayerId(current);
    // The assignment to model_ has destroyed the previous case's model, so the screen's plain
    // pointer must be renewed each time.
    screen_.model = model_.get();
  }

  FakeScreen screen_;
  std::unique_ptr<GameModel> model_;
};

TEST_F(InterventionKeysTest, KeysStandForSeats) {
  struct Case {
    int key;
    int seat;
  } cases[] = {
      {81, 0}, {113, 0}, {86, 1}, {118, 1}, {80, 2}, {112, 2}, {kKeyArrowDown, 3},
      {kKeyArrowUp, -1}, {'a', -1}, {kKeyEscape, -1}, {0, -1},
  };
  // Letters count in both cases: 81 and 113 are 'Q' and 'q', both seat 0. A key that stands for no
  // seat gives -1.
  for (const Case& c : cases) {
    EXPECT_EQ(InterventionRequestManager::SeatForKey(static_cast<int8_t>(c.key)), c.seat) << c.key;
  }
  // The Down arrow arrives as a signed byte: the unsigned code 129 is the
  // same byte and must mean the same seat, never a key of its own.
  EXPECT_EQ(InterventionRequestManager::SeatForKey(static_cast<int8_t>(129)), 3);
}

TEST_F(InterventionKeysTest, OneManagerAtATime) {
  auto first = InterventionRequestManager::Create(&screen_);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(InterventionRequestManager::Create(&screen_), nullptr);
  // Create answers null while a manager lives, so the first has to be destroyed before another can
  // be made.
  first.reset();
  EXPECT_NE(InterventionRequestManager::Create(&screen_), nullptr);
}

TEST_F(InterventionKeysTest, AHumanSeatTogglesItsRequestAndIcon) {
  struct Case {
    const char* what;
    int players;
    std::vector<int> computers;
    int current;
    std::vector<int> keys;       // pressed in order
    bool handled;                // the last key's answer
    std::vector<int> requests;   // the request manager's list afterwards
    std::vector<std::string> icons;
  } cases[] = {
      {"Q asks for the first seat", 2, {}, 1, {'Q'}, true, {0}, {"0 shown"}},
      {"pressed twice withdraws", 2, {}, 1, {'q', 'Q'}, true, {}, {"0 shown", "0 hidden"}},
      {"Down arrow for the fourth seat", 4, {}, 0, {kKeyArrowDown}, true, {3}, {"3 shown"}},
      {"P in a game of two", 2, {}, 0, {'P'}, false, {}, {}},
      {"the current player's own key toggles nothing, hides his icon", 2, {}, 0, {'Q'}, true, {}, {"0 hidden"}},
      {"a computer player's seat", 3, {1}, 0, {'V'}, false, {}, {}},
      {"two seats ask, newest last", 3, {}, 2, {'V', 'Q'}, true, {1, 0}, {"1 shown", "0 shown"}},
      {"a key of no seat", 4, {}, 0, {'x'}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeGame(c.players, c.computers, c.current);
    // The screen is shared by all cases, so the icons of the one before must go.
    screen_.icons.clear();
    // Lives for one pass of the loop; a manager left over from the case before would make this
    // Create return null.
    auto keys = InterventionRequestManager::Create(&screen_);
    ASSERT_NE(keys, nullptr);
    EXPECT_FALSE(keys->OnKeyDown('V', 0)) << "disabled until the game starts";
    keys->SetEnabled(true);
    bool handled = false;
    // Keeps the last answer only. For 'q' then 'Q', the first press lists seat 0 and shows its
    // icon, the second takes it off and hides it, which leaves an empty list and two icon entries.
    for (int key : c.keys) handled = keys->OnKeyDown(static_cast<int8_t>(key), 0);
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(model_->GetRequestManager()->GetRequests(), c.requests);
    EXPECT_EQ(screen_.icons, c.icons);
  }
}

TEST_F(InterventionKeysTest, WithoutAModelNothingIsHandled) {
  // MakeGame has not run, so the screen's model is null: 'Q' stands for seat 0 and is still
  // refused, with no icon touched.
  auto keys = InterventionRequestManager::Create(&screen_);
  keys->SetEnabled(true);
  EXPECT_FALSE(keys->OnKeyDown('Q', 0));
  EXPECT_TRUE(screen_.icons.empty());
}

}  // namespace
