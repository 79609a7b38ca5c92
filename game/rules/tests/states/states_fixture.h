#pragma once
// Shared helpers of the game-state tests: a headless game over a seeded
// model, started at a checkpoint so that a state under test can be pushed on
// top of a real turn; dice fixed by choosing the random seed; the next
// chance card arranged; pieces placed; and the invariants a game must keep.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/game_random.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/game_invariants.h"
#include "game/rules/game_model.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/headless_controller.h"
#include "game/rules/money_ledger.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"
#include "game/rules/scripted_choice_policy.h"
#include "game/rules/state.h"
#include "game/rules/state_machine.h"
#include "game/rules/tests/fake_computer_player.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

// A switch to the next player that holds its frame: the headless policies
// answer at once, so without a command left pending a frame would run turn
// after turn. Held, every frame ends at the latest when a turn has ended
// (the switch has been applied, the flow state is on top).
class HeldSwitchCommand : public SwitchNextPlayerCommand {
 public:
  using SwitchNextPlayerCommand::SwitchNextPlayerCommand;
  bool BeginHuman() override { return std::exchange(held_, true); }

 private:
  bool held_ = false;
};

// A draw that records the card drawn.
class RecordingDrawCommand : public DrawChanceCommand {
 public:
  RecordingDrawCommand(KestraneController* controller, std::set<int>* drawn)
      : DrawChanceCommand(controller), drawn_(drawn) {}
  void Apply() override {
    DrawChanceCommand::Apply();
    if (GetCard() != nullptr) drawn_->insert(GetCard()->GetId());
  }

 private:
  std::set<int>* drawn_;
};

// A headless controller that records every state it creates and every card
// drawn, and keeps the books across every command.
class RecordingController : public HeadlessController {
 public:
  using HeadlessController::HeadlessController;
  State* CreateState(int number) override {
    State* state = HeadlessController::CreateState(number);
    if (state != nullptr) created.push_back(state->GetName());
    return state;
  }
  SwitchNextPlayerCommand* PostSwitchNextPlayerCommand() override {
    auto* command = new HeldSwitchCommand(this);
    PostCommand(command);
    return command;
  }
  DrawChanceCommand* PostDrawChanceCommand() override {
    auto* command = new RecordingDrawCommand(this, &drawn);
    PostCommand(command);
    return command;
  }
  std::vector<std::string> created;
  std::set<int> drawn;  // card ids
  std::vector<std::string> books;  // what the ledger found

 protected:
  void OnCommandStepping(Command* command) override {
    if (GetModel() != nullptr) ledger_.Before(*GetModel(), *command);
  }
  void OnCommandStepped(Command* command) override {
    if (GetModel() == nullptr) return;
    for (const std::string& line : ledger_.After(*GetModel(), *command)) books.push_back(line);
  }

 private:
  MoneyLedger ledger_;
};

class StatesTest : public ::testing::Test {
 protected:
  // Every command of every test keeps the books.
  void TearDown() override {
    if (controller_ != nullptr) {
      EXPECT_EQ(controller_->books, std::vector<std::string>{});
    }
  }

  // A new game of `players` humans (computer[i] makes player i a computer
  // player), each at the given money.
  void NewGame(int players, int32_t money = 37700, std::vector<bool> computer = {},
               uint32_t seed = 777) {
    InstallFakeComputerPlayers();
    controller_.reset();
    policy_ = std::make_unique<ScriptedChoicePolicy>();
    controller_ = std::make_unique<RecordingController>(policy_.get());
    auto model = std::make_unique<GameModel>(seed);
    for (int i = 0; i < players; ++i) {
      Player* player = model->AddPlayer();
      player->GetData()->set_name("P" + std::to_string(i));
      player->SetMoney(money);
      if (i < static_cast<int>(computer.size()) && computer[i]) player->CreateAI();
    }
    model_ = model.get();
    controller_->SetModel(std::move(model), true);
  }

  GameModel* model() const { return model_; }
  Player* player(int i) const { return model_->GetPlayer(i); }
  int32_t money(int i) const { return player(i)->GetMoney(); }
  StateMachine* machine() const { return controller_->GetStateMachine(); }

  // Starts the turns with player `current` about to end its turn (the stack
  // a turn-end checkpoint rebuilds: the game, the flow, the turn at its end).
  void StartAtTurnEnd(int current = 0) {
    model_->SetCurrentPlayerId(current);
    model_->GetData()->set_checkpoint(GameModelData::CHECKPOINT_TURN_END);
    controller_->Start();
    ASSERT_EQ(controller_->GetRunState(), kRunRunning);
  }
  // Starts with player `current` about to begin its turn.
  void StartAtTurnStart(int current = 0) {
    model_->SetCurrentPlayerId(current);
    model_->GetData()->set_checkpoint(GameModelData::CHECKPOINT_TURN_START);
    controller_->Start();
    ASSERT_EQ(controller_->GetRunState(), kRunRunning);
  }

  // Pushes a state on the running stack and runs frames until it (and all
  // it pushed) has popped. False when it did not end within max_frames.
  bool RunState(int number, int max_frames = 500) {
    const int depth = machine()->GetDepth();
    State* state = controller_->CreateState(number);
    if (state == nullptr) return false;
    machine()->Push(state);
    for (int i = 0; i < max_frames; ++i) {
      if (machine()->GetDepth() <= depth) return true;
      controller_->StepFrame();
    }
    return machine()->GetDepth() <= depth;
  }

  bool RunUntil(const std::function<bool()>& done, int max_frames = 2000) {
    for (int i = 0; i < max_frames; ++i) {
      if (done()) return true;
      if (controller_->StepFrame() == kRunStopped) return done();
    }
    return done();
  }
  // Runs until the current turn is over (the flow switches to the next
  // player).
  bool RunTurn(int max_frames = 2000) {
    return RunUntil([this] { return TopName() == "PlayerFlowState"; }, max_frames);
  }

  std::string TopName() const {
    return machine() && machine()->Top() ? machine()->Top()->GetName() : "";
  }
  bool Created(const std::string& name) const {
    for (const auto& n : controller_->created) {
      if (n == name) return true;
    }
    return false;
  }
  int CountHistory(const std::string& prefix) const {
    int n = 0;
    for (const auto& line : controller_->GetHistory()) {
      if (line.rfind(prefix, 0) == 0) ++n;
    }
    return n;
  }
  bool Asked(const std::string& prefix) const {
    for (const auto& q : policy_->GetQuestions()) {
      if (q.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

  // Seeds the game's random stream so that its next draws give these dice
  // (values 1..6 in draw order: a throw draws die 2, then die 1).
  static void SeedDice(const std::vector<int>& draws) {
    for (uint32_t seed = 1; seed < 50000000; ++seed) {
      GameSrand(seed);
      bool match = true;
      for (int value : draws) {
        if (GameRand() % 6 + 1 != value) {
          match = false;
          break;
        }
      }
      if (match) {
        GameSrand(seed);
        return;
      }
    }
    FAIL() << "no seed gives those dice";
  }
  // Seeds the stream so that its next draw, taken modulo 1000, lies in
  // [low, high]: the pick of the building die and the budget day (row 0:
  // up to 167 gives -1, up to 367 gives 1, up to 734 gives 2, else 3).
  static void SeedTimedDraw(int low, int high) {
    for (uint32_t seed = 1; seed < 1000000; ++seed) {
      GameSrand(seed);
      const int r = GameRand() % 1000;
      if (r >= low && r <= high) {
        GameSrand(seed);
        return;
      }
    }
    FAIL() << "no seed gives that draw";
  }
  // A throw of die1 and die2 (draw order die 2, die 1).
  static std::vector<int> Throw(int die1, int die2) { return {die2, die1}; }

  // Makes the next card drawn one of the given type.
  void ArrangeNextCard(int type) {
    GameModelData* data = model_->GetData();
    const int id = model_->FindCardOfType(type, 0)->GetId();
    const int next = data->chance_card_index();
    for (int j = 0; j < data->chance_card_deck_size(); ++j) {
      if (data->chance_card_deck(j) == id) {
        data->mutable_chance_card_deck()->SwapElements(j, next);
        return;
      }
    }
  }

  void Give(int player_index, int district_id) {
    player(player_index)->AddDistrict(model_->GetDistrictById(district_id));
  }
  // Gives the card of that type to the player.
  void GiveCard(int player_index, int type) {
    Card* card = model_->FindCardOfType(type, 0);
    model_->TransferCard(card->GetHolder(), card->GetId(), player_index);
  }
  // Puts a free piece of the type on the district, placed on the grid.
  Building* Build(int district_id, int type) {
    Building* piece = model_->GetFreeBuilding(type);
    if (piece == nullptr) return nullptr;
    CityCell cell;
    if (!model_->GetRealEstateMap().FindPlace(district_id, &cell, piece)) return nullptr;
    model_->GetRealEstateMap().AddBuilding(piece);
    model_->GetDistrictById(district_id)->AddBuilding(piece);
    return piece;
  }
  // A building answer: a free piece of the type placed on the selected
  // district and put in the cart, then confirmed. Left open (abandoned) when
  // no piece fits.
  void QueuePlace(int type) {
    GameModel* m = model_;
    policy_->Queue([m, type](BuildingChoiceCommand& c) {
      Building* piece = m->GetFreeBuilding(type);
      District* district = c.GetDistrict();
      CityCell cell;
      if (piece == nullptr || district == nullptr ||
          !m->GetRealEstateMap().FindPlace(district->GetId(), &cell, piece)) {
        return;
      }
      m->GetRealEstateMap().AddBuilding(piece);
      c.AddToCart(piece->GetId(), kCartBuild, true);
      c.EndChoice();
    });
  }
  void QueueAbandon() {
    policy_->Queue([](BuildingChoiceCommand&) {});
  }

  void SetPosition(int player_index, int position) {
    player(player_index)->GetData()->set_board_position(position);
    player(player_index)->SetMoveTarget(position);
  }
  int Position(int player_index) const {
    return static_cast<int>(player(player_index)->GetData()->board_position());
  }

  std::unique_ptr<ScriptedChoicePolicy> policy_;
  std::unique_ptr<RecordingController> controller_;
  GameModel* model_ = nullptr;
};

// The rules a game keeps, joined; empty when all hold.
inline std::string BrokenRules(const GameModel& model) {
  std::string out;
  for (const std::string& line : CheckGameInvariants(model)) out += line + "; ";
  return out;
}
