// The chance cards played by the rules through the presenters, for a human
// and for a computer player, with and without what each card needs: what
// the log says and what the screen and the card show against what the rules
// moved (the money, the districts, the jail). The log is read as the player
// reads it, through the game's own formatter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/windows/text.h"
#include "entity/time_context.h"
#include "game/base/log_message.h"
#include "game/presentation/advisor.h"
#include "game/presentation/commands/presenter_frame.h"
#include "game/presentation/commands/qm_auction_command.h"
#include "game/presentation/commands/qm_build_panel_command.h"
#include "game/presentation/commands/qm_buy_choice_command.h"
#include "game/presentation/commands/qm_district_choice_command.h"
#include "game/presentation/commands/qm_landing_command.h"
#include "game/presentation/commands/qm_rent_choice_command.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/money_animation_emitter.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/money_text.h"
#include "game/rules/state_machine.h"
#include "game/view_interfaces/history_dialog_interface.h"

namespace {

// The log as the history dialog writes it.
class TextHistory : public HistoryDialogInterface {
 public:
  TString FormatLogMessage(int id, const Player* player, const LogArguments& arguments) const override {
    return ::FormatLogMessage(id, player, arguments);
  }
  void AddLine(const TString& line) override { lines.emplace_back(line.CStr()); }
  std::vector<std::string> lines;
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A sum as the texts write it: the money font's thousands and millions
// signs ("$500}", "$2.74{") as the letters a string-table text uses.
std::string Sum(int32_t thousands) {
  std::string text = FormatMoney(thousands);
  std::replace(text.begin(), text.end(), '}', 'K');
  std::replace(text.begin(), text.end(), '{', 'M');
  return text;
}

// The sums a text shows ("$500K", "$2.74M", or in the money font's signs).
std::vector<std::string> SumsIn(const std::string& text) {
  static const std::regex sum(R"(\$[0-9]+(\.[0-9]+)?[KM{}]?)");
  std::vector<std::string> sums;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), sum); it != std::sregex_iterator(); ++it) {
    std::string found = it->str();
    std::replace(found.begin(), found.end(), '}', 'K');
    std::replace(found.begin(), found.end(), '{', 'M');
    sums.push_back(found);
  }
  return sums;
}

enum class Stop { kNowhere, kHumansPanel, kLanding };

struct Seat {
  int32_t money;
  bool jailed;
};

class CardLinesTest : public PresenterTest {
 public:
  // What a case gives the players before the card.
  void Own(int district_id, int seat) { P(seat)->AddDistrict(model_->GetDistrictById(district_id)); }
  // Seat 0 stands on the board position (a chance space, as after a draw).
  void At(int position) { P(0)->GetData()->set_board_position(static_cast<uint32_t>(position)); }
  // A sewage plant on each of the districts, which the player owns.
  void PlantsOn(std::vector<int> district_ids) { BuildOn(kSewagePlant, 0, district_ids); }
  // A building of the type on each of the districts, which the seat owns.
  void BuildOn(int type, int seat, std::vector<int> district_ids) {
    for (int id : district_ids) {
      Own(id, seat);
      Building* building = model_->GetFreeBuilding(type);
      CityCell cell;
      ASSERT_TRUE(model_->GetRealEstateMap().FindPlace(id, &cell, building));
      model_->GetRealEstateMap().AddBuilding(building);
      model_->GetDistrictById(id)->AddBuilding(building);
    }
  }

 protected:
  void Open(SeatKind seat) {
    OpenGame(SimulatorGame({seat, SeatKind::kComputer}), 2, true);
    screen_->GetViews().history = &history_;
    // First-time hints wait for a click the table does not give.
    if (Advisor* advisor = screen_->GetAdvisor()) advisor->SetEnabled(false);
    history_.lines.clear();
    shown_.clear();
  }
  bool ArrangeNextCard(int type) {
    GameModelData* data = model_->GetData();
    const int id = model_->FindCardOfType(type, 0)->GetId();
    for (int index = 0; index < data->chance_card_deck_size(); ++index) {
      if (data->chance_card_deck(index) == id) {
        data->set_chance_card_index(index);
        return true;
      }
    }
    return false;
  }
  // Where play stops: a panel a human answers, or the landing whose
  // spinner waits for the screen's animations; the table runs neither.
  bool StopsAt(Stop stop, Command* command) const {
    switch (stop) {
      case Stop::kHumansPanel:
        return !P(0)->IsComputer() && (dynamic_cast<QMBuildPanelCommand*>(command) != nullptr ||
               dynamic_cast<QMAuctionCommand*>(command) != nullptr ||
               dynamic_cast<QMBuyChoiceCommand*>(command) != nullptr ||
               dynamic_cast<QMRentChoiceCommand*>(command) != nullptr);
      case Stop::kLanding:
        return dynamic_cast<QMLandingCommand*>(command) != nullptr;
      case Stop::kNowhere:
        break;
    }
    return false;
  }
  // Seat 0 draws the card at the end of its turn and the rules carry it
  // out; a human answers the card and its choices as the screen lets it
  // (the first candidate district). The texts the screen showed meanwhile
  // are kept. Play stops early where stop says. False when the card did
  // not end (or reach the stop).
  bool Play(int card_type, Stop stop) {
    if (!ArrangeNextCard(card_type)) return false;
    model_->SetCurrentPlayerId(0);
    model_->GetData()->set_checkpoint(GameModelData::CHECKPOINT_TURN_END);
    controller_->Start();
    StateMachine* machine = controller_->GetStateMachine();
    if (machine == nullptr) return false;
    const int depth = machine->GetDepth();
    machine->Push(controller_->CreateState(kOnChanceState));
    MoneyAnimationEmitter& notes = screen_->GetMoneyEmitter();
    for (int frame = 0; frame < 3000; ++frame) {
      if (machine->GetDepth() <= depth) return true;
      views_.chance.clicked = views_.chance.shown;
      for (Command* command : controller_->GetPendingCommands()) {
        if (StopsAt(stop, command)) return true;
        if (auto* choice = dynamic_cast<QMDistrictChoiceCommand*>(command)) {
          for (int id = 0; id < kDistrictCount; ++id) {
            if (choice->GetCandidateMask() & (1u << id)) {
              choice->OnDistrictClicked(id);
              break;
            }
          }
        }
      }
      time_.Advance(16);
      KVTimeContext::Instance()->Tick();
      controller_->Update(16);
      notes.Tick();
      screen_->GetSpinnerAnimation().Tick();
      for (TText* text : {screen_->GetUpperText(), screen_->GetLowerText()}) {
        if (text != nullptr && text->IsShown() && !text->GetLabel().IsEmpty()) shown_.insert(text->GetLabel().CStr());
      }
    }
    return machine->GetDepth() <= depth;
  }
  std::vector<Seat> Seats() const {
    std::vector<Seat> seats;
    for (int seat = 0; seat < model_->GetPlayerCount(); ++seat) {
      seats.push_back({P(seat)->GetMoney(), P(seat)->GetData()->in_jail()});
    }
    return seats;
  }
  std::vector<const Player*> Owners() const {
    std::vector<const Player*> owners;
    for (int id = 0; id < kDistrictCount; ++id) owners.push_back(model_->GetDistrictById(id)->GetOwner());
    return owners;
  }
  // A line of the card's that holds every one of the texts.
  bool Logged(const std::vector<std::string>& texts) const {
    for (const std::string& line : history_.lines) {
      const std::string lower = Lower(line);
      bool all = true;
      for (const std::string& text : texts) all = all && lower.find(Lower(text)) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
  std::string Log() const {
    std::string all;
    for (const std::string& line : history_.lines) all += "\n  " + line;
    return all;
  }

  TextHistory history_;
  std::set<std::string> shown_;
};

// Where a card shows the sum it moves, besides the screen's texts.
enum class SumShown { kNowhere, kOnTheCard };

struct CardCase {
  const char* name;
  int card_type;
  std::function<void(CardLinesTest&)> set_up;
  SumShown sum;
  // Where play stops short of the card's end, and what was said and moved
  // by then is checked: at a panel a human answers (building, auction,
  // buying, rent), which these tests leave unanswered, or at the landing.
  Stop stop = Stop::kNowhere;
};

void PrintTo(const CardCase& c, std::ostream* out) { *out << c.name; }

class CardLines : public CardLinesTest, public ::testing::WithParamInterface<CardCase> {};

// Whatever the rules moved is said: each player whose money changed is
// named beside the sum, the bank's part by its sum, each district that
// changed hands by its name beside who gave and who took it, a player sent
// to jail by the jail line; the card is named; and every sum the screen
// showed, and the card's own, is one the rules moved.
TEST_P(CardLines, TheLogAndTheScreenSayWhatTheRulesDid) {
  const CardCase& c = GetParam();
  for (SeatKind kind : {SeatKind::kRandom, SeatKind::kComputer}) {
    const bool human = kind == SeatKind::kRandom;
    SCOPED_TRACE(human ? "a human" : "a computer");
    Open(kind);
    c.set_up(*this);
    const std::vector<Seat> before = Seats();
    const std::vector<const Player*> owners = Owners();
    ASSERT_TRUE(Play(c.card_type, c.stop)) << "the card did not end";
    const std::vector<Seat> after = Seats();

    const Card* card = model_->FindCardOfType(c.card_type, 0);
    const std::string card_text = PresenterFrame::Text(card->GetNameKey().c_str()).CStr();
    EXPECT_TRUE(Logged({card_text})) << "the card is named" << Log();

    std::set<std::string> moved;
    int32_t bank = 0;
    for (int seat = 0; seat < static_cast<int>(after.size()); ++seat) {
      const int32_t change = after[static_cast<size_t>(seat)].money - before[static_cast<size_t>(seat)].money;
      bank -= change;
      if (change == 0) continue;
      moved.insert(Sum(std::abs(change)));
      const std::string sum = FormatMoney(std::abs(change));
      EXPECT_TRUE(Logged({ColoredPlayerName(P(seat)).CStr(), sum})) << "seat " << seat << " by " << sum << Log();
    }
    if (bank != 0) {
      moved.insert(Sum(std::abs(bank)));
      EXPECT_TRUE(Logged({FormatMoney(std::abs(bank))})) << "the bank by " << bank << Log();
    }
    for (int id = 0; id < kDistrictCount; ++id) {
      const District* district = model_->GetDistrictById(id);
      const Player* was = owners[static_cast<size_t>(id)];
      const Player* is = district->GetOwner();
      if (is == was) continue;
      const std::string name = ColoredDistrictName(district).CStr();
      for (const Player* player : {was, is}) {
        if (player != nullptr) {
          EXPECT_TRUE(Logged({name, ColoredPlayerName(player).CStr()})) << "district " << id << Log();
        }
      }
    }
    for (int seat = 0; seat < static_cast<int>(after.size()); ++seat) {
      if (after[static_cast<size_t>(seat)].jailed && !before[static_cast<size_t>(seat)].jailed) {
        EXPECT_TRUE(Logged({::FormatLogMessage(34, P(seat), {}).CStr()})) << "seat " << seat << " to jail" << Log();
      }
    }
    for (const std::string& text : shown_) {
      for (const std::string& sum : SumsIn(text)) EXPECT_EQ(moved.count(sum), 1u) << sum << " shown in: " << text;
    }
    if (c.sum == SumShown::kOnTheCard) {
      for (const std::string& sum : SumsIn(card_text)) EXPECT_EQ(moved.count(sum), 1u) << sum << " on the card";
      EXPECT_FALSE(SumsIn(card_text).empty()) << card_text;
    }
    TearDown();
    SetUp();
  }
}

const CardCase kCardCases[] = {
    {"graffiti on three districts", kCardGraffiti, [](CardLinesTest& t) { for (int id : {0, 1, 2}) t.Own(id, 0); },
     SumShown::kNowhere},
    {"graffiti without a district", kCardGraffiti, [](CardLinesTest&) {}, SumShown::kNowhere},
    {"toxic waste on one plant", kCardToxicWaste, [](CardLinesTest& t) { t.PlantsOn({11}); }, SumShown::kNowhere},
    {"toxic waste on two plants", kCardToxicWaste, [](CardLinesTest& t) { t.PlantsOn({11, 14}); }, SumShown::kNowhere},
    {"toxic waste without a plant", kCardToxicWaste, [](CardLinesTest&) {}, SumShown::kNowhere},
    {"inheritance", kCardInheritance, [](CardLinesTest&) {}, SumShown::kOnTheCard},
    {"inheritance with every district owned", kCardInheritance,
     [](CardLinesTest& t) { for (int id = 0; id < kDistrictCount; ++id) t.Own(id, 1); }, SumShown::kNowhere},
    {"repossession of a district", kCardRepossessed, [](CardLinesTest& t) { t.Own(8, 0); }, SumShown::kOnTheCard},
    {"repossession without a district", kCardRepossessed, [](CardLinesTest&) {}, SumShown::kOnTheCard},
    {"easy money", kCardEasyMoney, [](CardLinesTest&) {}, SumShown::kOnTheCard},
    {"budget day", kCardBudgetDay, [](CardLinesTest&) {}, SumShown::kOnTheCard},
    {"steal", kCardSteal, [](CardLinesTest& t) { t.Own(5, 1); }, SumShown::kNowhere},
    {"steal with nothing to steal", kCardSteal, [](CardLinesTest&) {}, SumShown::kNowhere},
    {"free build without a district", kCardFreeBuild, [](CardLinesTest&) {}, SumShown::kNowhere},
    {"free build on a district", kCardFreeBuild, [](CardLinesTest& t) { t.Own(3, 0); }, SumShown::kNowhere,
     Stop::kHumansPanel},
    {"auction of a free district", kCardAuction, [](CardLinesTest&) {}, SumShown::kNowhere, Stop::kHumansPanel},
    {"auction with every district owned", kCardAuction,
     [](CardLinesTest& t) { for (int id = 0; id < kDistrictCount; ++id) t.Own(id, 1); }, SumShown::kNowhere,
     Stop::kHumansPanel},
    {"overcrowding", kCardOvercrowding, [](CardLinesTest&) {}, SumShown::kNowhere, Stop::kHumansPanel},
    {"sewage", kCardSewage, [](CardLinesTest&) {}, SumShown::kNowhere, Stop::kHumansPanel},
    {"earthquake without an opponent's bonus", kCardEarthquake, [](CardLinesTest&) {}, SumShown::kNowhere,
     Stop::kHumansPanel},
    {"earthquake on the other's park", kCardEarthquake, [](CardLinesTest& t) { t.BuildOn(kPark, 1, {6}); },
     SumShown::kNowhere},
    {"railroad", kCardRailroad, [](CardLinesTest&) {}, SumShown::kNowhere},
    {"advance to a free district", kCardMiddleton, [](CardLinesTest&) {}, SumShown::kNowhere, Stop::kHumansPanel},
    {"advance to the other's district", kCardDiamondHills, [](CardLinesTest& t) { t.Own(21, 1); },
     SumShown::kNowhere, Stop::kHumansPanel},
    {"advance to Go", kCardGo, [](CardLinesTest& t) { t.At(36); }, SumShown::kNowhere},
    {"congestion", kCardCongestion, [](CardLinesTest&) {}, SumShown::kOnTheCard, Stop::kLanding},
    {"back three spaces to a free district", kCardGoBack, [](CardLinesTest&) {}, SumShown::kNowhere,
     Stop::kHumansPanel},
    {"go to jail", kCardGoToJail, [](CardLinesTest&) {}, SumShown::kNowhere},
    {"a taxi card", kCardTaxi, [](CardLinesTest&) {}, SumShown::kNowhere},
    {"a tax dodge card", kCardTaxDodge, [](CardLinesTest&) {}, SumShown::kNowhere},
    {"a get-out-of-jail card", kCardGetOutOfJail, [](CardLinesTest&) {}, SumShown::kNowhere},
};

INSTANTIATE_TEST_SUITE_P(EveryCard, CardLines, ::testing::ValuesIn(kCardCases));

}  // namespace
