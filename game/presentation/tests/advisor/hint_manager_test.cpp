// The first-time hints: the table of hint objects, when a hint shows and
// when it counts as seen, the hints of a district bought, and a hint seen
// once per saved game across a save and a load.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/tests/temp_folder.h"
#include "game/presentation/tests/support/advisor_test_support.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "gen_src/GameModelData.pb.h"

namespace {

constexpr int kHintSound = 41;

// The texts of the advisor's messages, in order.
std::vector<std::string> Messages(Advisor* advisor) {
  std::vector<std::string> texts;
  for (int i = 0; i < advisor->GetMessageCount(); ++i) texts.push_back(advisor->GetMessageText(i).CStr());
  return texts;
}

TEST_F(AdvisorTest, FortySixObjectsStandForFortyThreeHints) {
  std::set<int> ids;
  std::set<std::string> keys;
  for (int slot = 0; slot < HintManager::kHintObjectCount; ++slot) {
    const HintManager::FirstTimeHint& hint = hints_.Get(static_cast<HintSlot>(slot));
    ids.insert(hint.GetId());
    keys.insert(hint.GetKey());
    EXPECT_EQ(hint.GetManager(), &hints_);
    EXPECT_GE(hint.GetId(), 1);
    EXPECT_LE(hint.GetId(), 63) << "a bit of the 64-bit mask";
    // Every key has its text, short enough for the panel.
    EXPECT_TRUE(platform_.strings.HasLabel(hint.GetKey())) << hint.GetKey();
    EXPECT_LE(platform_.strings.GetString(hint.GetKey()).Length(), 180) << hint.GetKey();
  }
  EXPECT_EQ(ids.size(), 43u);
  EXPECT_EQ(keys.size(), 43u);
  for (int unused : {0, 27, 37, 38}) EXPECT_EQ(ids.count(unused), 0u) << unused;
  EXPECT_EQ(hints_.Get(HintSlot::kInterrupt).GetKey(), std::string("quickhint.interupt"));
  EXPECT_EQ(hints_.Get(HintSlot::kInterrupt).GetId(), 46);
  EXPECT_EQ(hints_.Get(HintSlot::kFirstDistrictBought).GetId(), 1);
  EXPECT_EQ(hints_.Get(HintSlot::kDealSelect).GetId(), 40);
  EXPECT_EQ(hints_.Get(HintSlot::kStadium2).GetId(), 5);
  for (HintSlot twin : {HintSlot::kBuildMerge, HintSlot::kBuildMerge2, HintSlot::kBuildMerge3})
    EXPECT_EQ(hints_.Get(twin).GetId(), 36);
}

// Every hint's text fits the panel's text window whole: nothing to scroll.
TEST_F(AdvisorTest, EveryHintFitsThePanel) {
  Advisor* advisor = BuildLinkedAdvisor();
  auto* text = static_cast<TText*>(Child(advisor, "advisor_text"));
  ASSERT_NE(text, nullptr);
  for (int slot = 0; slot < HintManager::kHintObjectCount; ++slot) {
    const char* key = hints_.Get(static_cast<HintSlot>(slot)).GetKey();
    text->SetLabel(platform_.strings.GetString(key));
    ASSERT_GT(text->GetLayout()->GetLineCount(), 0) << key;
    EXPECT_EQ(text->GetMaxFirstLine(), 0) << key << ": " << text->GetLayout()->GetLineCount() << " lines";
  }
}

// (seen, advisor) -> answer, message added, sound 41, seen afterwards.
TEST_F(AdvisorTest, TryShowActsOnlyOnAnUnseenHintWithTheAdvisorOn) {
  enum class Panel { kOn, kOff, kNone };
  struct Case {
    const char* what;
    bool seen;
    Panel panel;
    bool answer, added, seen_after;
  };
  const Case cases[] = {
      {"seen", true, Panel::kOn, false, false, true},
      {"unseen, advisor on", false, Panel::kOn, true, true, true},
      {"unseen, advisor off", false, Panel::kOff, true, false, false},
      {"unseen, no advisor", false, Panel::kNone, true, false, false},
      {"seen, advisor off", true, Panel::kOff, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_->GetData()->set_fth_seen(c.seen ? uint64_t{1} << 16 : 0);
    Advisor* advisor = BuildAdvisor();
    advisor->SetEnabled(c.panel == Panel::kOn);
    hints_.SetAdvisor(c.panel == Panel::kNone ? nullptr : advisor);
    const int sounds = Played(kHintSound);
    EXPECT_EQ(hints_.Get(HintSlot::kYourTurn).TryShow(), c.answer);
    EXPECT_EQ(advisor->GetMessageCount(), c.added ? 1 : 0);
    EXPECT_EQ(advisor->IsShown(), c.added);
    EXPECT_EQ(Played(kHintSound) - sounds, c.added ? 1 : 0);
    EXPECT_EQ(model_->IsHintSeen(16), c.seen_after);
    if (c.added) {
      EXPECT_EQ(Label(advisor, "advisor_text"), Text("quickhint.yourturn"));
    }
    // Not shown: it stays on offer.
    if (c.answer && !c.added) {
      EXPECT_TRUE(hints_.Get(HintSlot::kYourTurn).TryShow());
    }
  }
  hints_.SetModel(nullptr);
  EXPECT_FALSE(hints_.Get(HintSlot::kYourTurn).TryShow()) << "no game";
}

// A hint listed behind another counts as seen only once it is paged to.
TEST_F(AdvisorTest, AHintCountsAsSeenWhenTheAdvisorDisplaysIt) {
  Advisor* advisor = BuildLinkedAdvisor();
  EXPECT_TRUE(hints_.Get(HintSlot::kDouble).TryShow());
  EXPECT_TRUE(hints_.Get(HintSlot::kSecondDouble).TryShow());
  EXPECT_EQ(Played(kHintSound), 2);
  EXPECT_TRUE(model_->IsHintSeen(17));
  EXPECT_FALSE(model_->IsHintSeen(18));
  EXPECT_TRUE(hints_.Get(HintSlot::kSecondDouble).TryShow()) << "still unseen, offered again";
  EXPECT_EQ(advisor->GetMessageCount(), 2) << "but listed once";
  Run("OnAdvisorButtonRight()");
  EXPECT_TRUE(model_->IsHintSeen(18));
  EXPECT_FALSE(hints_.Get(HintSlot::kSecondDouble).TryShow());
}

// A district bought: which hints come, by the buyer's special-piece rights
// and the pieces left in the pool.
TEST_F(AdvisorTest, ADistrictBoughtOffersTheHintsOfWhatMayNowBeBuilt) {
  struct Case {
    const char* what;
    std::vector<int> owned;      // district ids
    std::vector<int> used_up;    // piece types with no piece left
    std::vector<const char*> keys;
  };
  const Case cases[] = {
      {"one district", {5}, {}, {"quickhint.district"}},
      {"two of a group of three: a stadium", {2, 3}, {}, {"quickhint.district", "quickhint.stadium"}},
      {"a whole group",
       {0, 1},
       {},
       {"quickhint.district", "quickhint.stadium", "quickhint.kestrane", "quickhint.kestranepart2"}},
      {"a whole group, no stadium left", {0, 1}, {8}, {"quickhint.district", "quickhint.kestrane", "quickhint.kestranepart2"}},
      {"a whole group, no skyscraper left", {0, 1}, {6}, {"quickhint.district", "quickhint.stadium"}},
      {"two whole groups",
       {0, 1, 2, 3, 4},
       {},
       {"quickhint.district", "quickhint.stadium", "quickhint.kestrane", "quickhint.kestranepart2",
        "quickhint.kestranetower"}},
      {"two whole groups, the tower built elsewhere",
       {0, 1, 2, 3, 4},
       {9},
       {"quickhint.district", "quickhint.stadium", "quickhint.kestrane", "quickhint.kestranepart2"}},
      {"two whole groups, only the tower left",
       {0, 1, 2, 3, 4},
       {6, 8},
       {"quickhint.district", "quickhint.kestranetower"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model_ = std::make_unique<GameModel>(5u);
    Player* buyer = model_->AddPlayer();
    model_->AddPlayer();
    hints_.SetModel(model_.get());
    for (int id : c.owned) {
      District* district = model_->GetDistrictById(id);
      district->SetOwner(buyer);
      buyer->AddDistrict(district);
    }
    for (Building* piece : model_->GetBuildings()) {
      if (std::count(c.used_up.begin(), c.used_up.end(), piece->GetType())) piece->SetBuilt(true);
    }
    Advisor* advisor = BuildLinkedAdvisor();
    hints_.OnDistrictBought(buyer, model_->GetDistrictById(c.owned.back()));
    std::vector<std::string> expected;
    for (const char* key : c.keys) expected.push_back(Text(key));
    EXPECT_EQ(Messages(advisor), expected);
  }
  hints_.OnDistrictBought(nullptr, nullptr);  // no buyer: the first hint's turn only
}

// Seen hints travel with the saved game; a hint never displayed does not.
TEST_F(AdvisorTest, AHintIsShownOncePerSavedGame) {
  Advisor* advisor = BuildLinkedAdvisor();
  Player* buyer = model_->GetPlayer(0);
  buyer->AddDistrict(model_->GetDistrictById(7));
  model_->GetDistrictById(7)->SetOwner(buyer);
  hints_.OnDistrictBought(buyer, model_->GetDistrictById(7));
  ASSERT_EQ(advisor->GetMessageCount(), 1);
  advisor->ClearMessages();
  advisor->SetEnabled(false);
  EXPECT_TRUE(hints_.Get(HintSlot::kChance).TryShow()) << "offered while the advisor is off";

  TempFolder folder;
  const std::string path = folder.Path() + "/slot";
  ASSERT_TRUE(GameModel::Save(path, model_.get()));
  std::string error;
  model_ = GameModel::Load(path, false, &error);
  ASSERT_NE(model_, nullptr) << error;
  hints_.SetModel(model_.get());
  advisor->SetEnabled(true);

  buyer = model_->GetPlayer(0);
  for (int id : {7, 8}) {
    hints_.OnDistrictBought(buyer, model_->GetDistrictById(id));
    EXPECT_EQ(advisor->GetMessageCount(), 0) << "already seen in this saved game";
  }
  EXPECT_TRUE(hints_.Get(HintSlot::kChance).TryShow()) << "never displayed, so still to come";
  EXPECT_EQ(Messages(advisor), std::vector<std::string>{Text("quickhint.chance")});

  // A new game has seen nothing.
  model_ = std::make_unique<GameModel>(6u);
  model_->AddPlayer();
  hints_.SetModel(model_.get());
  advisor->ClearMessages();
  hints_.OnDistrictBought(model_->GetPlayer(0), nullptr);
  EXPECT_EQ(Messages(advisor), std::vector<std::string>{Text("quickhint.district")});
}

// Either side may go first: the manager forgets a destroyed panel, and a
// panel keeps the texts of a destroyed manager's hints but not the hints.
TEST_F(AdvisorTest, TheLinkBetweenHintsAndPanelIsUndoneByWhicheverGoes) {
  Advisor* advisor = BuildLinkedAdvisor();
  {
    HintManager other;
    other.SetModel(model_.get());
    other.SetAdvisor(advisor);
    EXPECT_EQ(hints_.GetAdvisor(), nullptr) << "one manager per panel";
    EXPECT_TRUE(other.Get(HintSlot::kTaxi).TryShow());
    EXPECT_TRUE(other.Get(HintSlot::kPrison).TryShow());
  }
  ASSERT_EQ(advisor->GetMessageCount(), 2);
  EXPECT_FALSE(model_->IsHintSeen(13));
  Run("OnAdvisorButtonRight()");  // displays the gone manager's hint: no mark, no crash
  EXPECT_EQ(Label(advisor, "advisor_text"), Text("quickhint.prison"));
  EXPECT_FALSE(model_->IsHintSeen(13));

  hints_.SetAdvisor(advisor);
  manager_->DestroyWindow(advisor);
  manager_->DestroyPendingWindows();
  EXPECT_EQ(hints_.GetAdvisor(), nullptr);
  EXPECT_TRUE(model_->IsHintSeen(12)) << "the gone manager's first hint was displayed while it lived";
  EXPECT_TRUE(hints_.Get(HintSlot::kHazard).TryShow()) << "offered, nobody to show it";
}

}  // namespace
