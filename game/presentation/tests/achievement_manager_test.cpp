// The achievement manager: who earns an achievement, the queue of
// notifications shown one at a time, and a notification that outlives the
// game it was earned in.
#include "game/presentation/achievement_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/tests/fake_computer_player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Notes each notification as "seat:name:id"; may close the pop-up at once.
class RecordingListener : public AchievementListener {
 public:
  // The text is stored before Done runs, because Done takes the shown entry off the queue and n
  // may refer to it.
  void OnAchievementUnlocked(const AchievementNotification& n) override {
    notices.push_back(std::to_string(n.seat) + ":" + n.player_name + ":" + std::to_string(n.achievement_id));
    if (closes_at_once && manager) manager->Done();
  }
  std::vector<std::string> notices;
  bool closes_at_once = false;
  // Not owned, and needed only with closes_at_once; while it is null the listener just records.
  AchievementManager* manager = nullptr;
};

enum class Seat { kHuman, kComputer, kHumanWithAdvisorStandingIn };

// The player under test sits at seat 1 behind a named seat 0, so a wrong seat or name shows up in
// the results. The fakes are installed first because the computer player and the advisor are
// created further down.
std::unique_ptr<GameModel> MakeGame(Seat kind, const char* name = "Ada") {
  InstallFakeComputerPlayers();
  auto model = std::make_unique<GameModel>(3u);
  model->AddPlayer()->GetData()->set_name("Seat zero");
  Player* player = model->AddPlayer();
  player->GetData()->set_name(name);
  if (kind == Seat::kComputer) player->CreateAI();
  if (kind == Seat::kHumanWithAdvisorStandingIn) {
    player->CreateAdvisor();
    player->UseAdvisorAsAI(true);
  }
  return model;
}

// Each case gets its own game and manager, starts from bits_before and unlocks its ids in turn.
// Achievement id n is bit n: unlocking 19 and then 0 gives (1 << 19) | 1 = 524289, while the queue
// keeps the order of the calls, 19 before 0.
TEST(AchievementManager, UnlockQueuesOnlyANewBitOfAHuman) {
  struct Case {
    const char* what;
    Seat seat;
    uint32_t bits_before;
    std::vector<int> unlocks;
    std::vector<int> queued;
    uint32_t bits_after;
    bool flag;
  };
  const Case cases[] = {
      {"a new bit", Seat::kHuman, 0, {3}, {3}, 1u << 3, true},
      {"two new bits, in order", Seat::kHuman, 0, {19, 0}, {19, 0}, (1u << 19) | 1u, true},
      {"a bit held already", Seat::kHuman, 1u << 3, {3}, {}, 1u << 3, false},
      {"the same bit twice", Seat::kHuman, 0, {5, 5}, {5}, 1u << 5, true},
      {"a computer player", Seat::kComputer, 0, {3}, {}, 0, false},
      {"the advisor standing in is no computer", Seat::kHumanWithAdvisorStandingIn, 0, {3}, {3}, 1u << 3, true},
      {"ids outside 0..19", Seat::kHuman, 0, {-1, 20, 35}, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = MakeGame(c.seat);
    Player* player = model->GetPlayer(1);
    // Setting the starting bits must not itself count as news: the case with bit 3 held already
    // expects the flag to stay false.
    player->SetAchievements(c.bits_before);
    AchievementManager manager;
    for (int id : c.unlocks) manager.Unlock(player, id);
    std::vector<int> queued;
    for (const AchievementNotification& n : manager.GetQueue()) {
      EXPECT_EQ(n.seat, 1);
      EXPECT_EQ(n.player_name, "Ada");
      queued.push_back(n.achievement_id);
    }
    EXPECT_EQ(queued, c.queued);
    EXPECT_EQ(player->GetAchievements(), c.bits_after);
    EXPECT_EQ(AchievementManager::HasNewAchievements(player), c.flag);
    EXPECT_EQ(manager.GetCurrent(), nullptr) << "nothing is shown before the screen asks";
  }
  // A null player is ignored by Unlock and has no new achievements.
  AchievementManager manager;
  manager.Unlock(nullptr, 3);
  EXPECT_TRUE(manager.GetQueue().empty());
  EXPECT_FALSE(AchievementManager::HasNewAchievements(nullptr));
}

// The screen asks every frame ("n"), the pop-up closes ("d"); each case
// starts with two unlocks, 4 then 7.
TEST(AchievementManager, NotificationsAreShownOneAtATime) {
  // For example, "nddn" shows 4, the first d removes it, the second d finds nothing shown and
  // leaves 7 queued, and the last n shows 7. A shown entry stays at the front of the queue until
  // Done, which is why left_queued still lists the current one.
  struct Case {
    const char* what;
    const char* calls;
    bool with_listener;
    std::vector<std::string> notices;
    std::vector<int> left_queued;
    int current;  // -1: none shown
  };
  const Case cases[] = {
      {"two unlocks in one frame show one pop-up", "nnn", true, {"1:Ada:4"}, {4, 7}, 4},
      {"the second comes after Done", "ndn", true, {"1:Ada:4", "1:Ada:7"}, {7}, 7},
      {"both done", "ndndnn", true, {"1:Ada:4", "1:Ada:7"}, {}, -1},
      {"Done with nothing shown drops nothing", "ddn", true, {"1:Ada:4"}, {4, 7}, 4},
      {"a second Done after the first does nothing", "nddn", true, {"1:Ada:4", "1:Ada:7"}, {7}, 7},
      {"without a listener the first still counts as shown", "nn", false, {}, {4, 7}, 4},
      {"and goes after Done", "ndn", false, {}, {7}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto model = MakeGame(Seat::kHuman);
    AchievementManager manager;
    RecordingListener listener;
    if (c.with_listener) manager.SetListener(&listener);
    manager.Unlock(model->GetPlayer(1), 4);
    manager.Unlock(model->GetPlayer(1), 7);
    bool shown_before = false;
    for (const char* call = c.calls; *call; ++call) {
      if (*call == 'n') {
        // NotifyNext returns true only when it starts showing something: nothing may be on show
        // and the queue must hold an entry. The state before the call comes from shown_before,
        // since GetCurrent already changes within the call.
        EXPECT_EQ(manager.NotifyNext(), !shown_before && !manager.GetQueue().empty());
      } else {
        manager.Done();
      }
      shown_before = manager.GetCurrent() != nullptr;
    }
    EXPECT_EQ(listener.notices, c.notices);
    std::vector<int> queued;
    for (const AchievementNotification& n : manager.GetQueue()) queued.push_back(n.achievement_id);
    EXPECT_EQ(queued, c.left_queued);
    // Achievement ids start at 0, so -1 can stand for no current notification.
    EXPECT_EQ(manager.GetCurrent() ? manager.GetCurrent()->achievement_id : -1, c.current);
  }
}

// A pop-up that closes while it is being told: the next one follows at the
// next frame.
TEST(AchievementManager, AListenerMayFinishTheNotificationItIsTold) {
  // Done is called from inside NotifyNext here. Both calls still return true although their pop-up
  // is closed by the time they return, and the third finds the queue empty. Seat 1 comes before
  // seat 0 because the order is that of the unlocks, not of the seats.
  auto model = MakeGame(Seat::kHuman);
  AchievementManager manager;
  RecordingListener listener;
  listener.closes_at_once = true;
  listener.manager = &manager;
  manager.SetListener(&listener);
  manager.Unlock(model->GetPlayer(1), 1);
  manager.Unlock(model->GetPlayer(0), 2);
  EXPECT_TRUE(manager.NotifyNext());
  EXPECT_TRUE(manager.NotifyNext());
  EXPECT_FALSE(manager.NotifyNext());
  EXPECT_EQ(listener.notices, (std::vector<std::string>{"1:Ada:1", "0:Seat zero:2"}));
}

// The manager outlives games: a notification of the last frame of one game
// is shown in the next, from its own copy of the name.
TEST(AchievementManager, ANotificationOutlivesItsGame) {
  AchievementManager manager;
  RecordingListener listener;
  manager.SetListener(&listener);
  auto first = MakeGame(Seat::kHuman, "Grace");
  manager.Unlock(first->GetPlayer(1), 12);
  // The first game is freed while its notification still waits, so an entry that kept a pointer to
  // the player or the name would now dangle. The second game puts another name at the same seat:
  // looking the name up by seat would give "1:Linus:12".
  first.reset();
  auto loaded = MakeGame(Seat::kHuman, "Linus");
  EXPECT_TRUE(manager.NotifyNext());
  EXPECT_EQ(listener.notices, std::vector<std::string>{"1:Grace:12"});
  manager.Done();
  // Unlock sets the bit on the player it is given, at once; showing and finishing the notification
  // later must not mark whoever holds that seat now.
  EXPECT_FALSE(loaded->GetPlayer(1)->HasAchievement(12)) << "the bit belonged to the freed game's player";
}

// Removing a listener that is not the registered one changes nothing, so an object that goes away
// late cannot unhook the one registered after it.
TEST(AchievementManager, OnlyTheListenerItselfRemovesItself) {
  AchievementManager manager;
  RecordingListener screen, other;
  manager.SetListener(&screen);
  manager.RemoveListener(&other);
  EXPECT_EQ(manager.GetListener(), &screen);
  manager.RemoveListener(&screen);
  EXPECT_EQ(manager.GetListener(), nullptr);
}

}  // namespace
