#pragma once
// Small hand-made positions for the computer players' tests: a seeded game
// with up to four players, a parameter record each test may change, and the
// debug log captured so the reasoning lines can be read back.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/game_random.h"
#include "game/ai/ai.h"
#include "game/ai/ai_parameters.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/BuildingData.pb.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

class AIFixture : public ::testing::Test {
 public:
  // Public so that case tables can set positions up through lambdas.
  // Player 0 is a computer player; the others are computer players unless
  // listed as humans.
  void MakeGame(int players, std::vector<int> humans = {}) {
    InstallComputerPlayers();
    model_ = std::make_unique<GameModel>(1234u);
    for (int i = 0; i < players; ++i) {
      Player* p = model_->AddPlayer();
      p->GetData()->set_name("P" + std::to_string(i));
      bool human = false;
      for (int h : humans) human = human || h == i;
      if (!human) p->CreateAI();
    }
    // The positions of the tests are built on a reserve of 2500, whatever
    // the shipped tuning is.
    params_ = ShippedAIParameters();
    params_.ParBuyPow04 = 2500.0f;
    model_->SetAIParameters(&params_);
  }

  void SetUp() override {
    ResetDebugLog();
    SetDebugLogStream(&log_);
    SetDebugLogLevelMask(kLogAI | kLogWarning);
    MakeGame(2);
  }
  void TearDown() override { ResetDebugLog(); }

  Player* P(int i) const { return model_->GetPlayer(i); }
  AI* Ai(int i) const { return ComputerPlayerOf(P(i)); }
  District* D(int id) const { return model_->GetDistrictById(id); }

  void Give(int player, std::initializer_list<int> ids) {
    for (int id : ids) P(player)->AddDistrict(D(id));
  }
  // Attaches a free piece of the type to the district (not on the grid:
  // valuation and rents read only the district's list).
  Building* Put(int district, int type) {
    Building* piece = model_->GetFreeBuilding(type);
    EXPECT_NE(piece, nullptr) << "no free piece of type " << type;
    if (piece != nullptr) D(district)->AddBuilding(piece);
    return piece;
  }
  void Mortgage(int district, int value) { D(district)->GetData()->set_mortgage_value(value); }
  void SetMoney(int player, int money) { P(player)->SetMoney(money); }
  void SetTraits(int player, uint32_t flags) {
    Ai(player)->data()->mutable_characterism()->set_personality_flags(flags);
  }
  void SetBargainer(int player, int strategy) {
    Ai(player)->data()->mutable_characterism()->set_bargainer_strategy(
        static_cast<AIData_BargainerStrategy>(strategy));
  }
  void GiveCard(int player, int card_type) {
    Card* card = model_->FindCardOfType(card_type, 0);
    ASSERT_NE(card, nullptr);
    model_->TransferCard(-1, card->GetId(), player);
  }
  void Stand(int player, int position) {
    P(player)->GetData()->set_board_position(static_cast<uint32_t>(position));
  }

  // Trace lines written since the last call, without the "AI >> " prefix.
  std::vector<std::string> TakeLines() {
    std::vector<std::string> lines;
    std::istringstream in(log_.str());
    for (std::string line; std::getline(in, line);) {
      const std::string prefix = "AI >> ";
      lines.push_back(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
    }
    log_.str("");
    return lines;
  }
  bool LogHas(const std::string& line) {
    const std::string all = "\n" + log_.str();
    return all.find("\n" + line + "\n") != std::string::npos;
  }

  std::unique_ptr<GameModel> model_;
  AIParameters params_{};
  std::ostringstream log_;
};

// The first seed from which successive GameRand draws pass the checks, in
// order; each check sees one draw. Lets a test force the deal factor or a
// pick without a hook in the code under test.
inline uint32_t SeedForDraws(const std::vector<std::function<bool(int)>>& checks) {
  for (uint32_t seed = 1; seed < 50000000u; ++seed) {
    GameSrand(seed);
    bool ok = true;
    for (const auto& check : checks) {
      if (!check(GameRand())) {
        ok = false;
        break;
      }
    }
    if (ok) return seed;
  }
  ADD_FAILURE() << "no seed found";
  return 1;
}

inline std::function<bool(int)> AnyDraw() {
  return [](int) { return true; };
}
// A draw that makes the deal's value factor (r % 100 + 950) / 1000 exactly.
inline std::function<bool(int)> FactorDraw(int per_mille) {
  return [per_mille](int r) { return r % 100 + 950 == per_mille; };
}
