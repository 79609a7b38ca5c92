#pragma once
// The deal screen of the shipped game layout on a game screen with a board
// that records the deal's arrows and picking: seats 0 and 1 human, seat 2 a
// computer player. The script functions are called as the layout's buttons
// call them; a listener notes what the screen tells the presenter.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/windows/text.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/presentation/tests/screen/screen_fakes.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/windows/deal/deal_dialog.h"
#include "game/windows/deal/deal_interface_window.h"

// A board whose district arrows are kept: district id → giving player.
class DealBoard : public RecordingBoard {
 public:
  static inline DealBoard* current = nullptr;
  DealBoard() { current = this; }
  ~DealBoard() override {
    if (current == this) current = nullptr;
  }
  static std::unique_ptr<BoardViewInterface> Make(GameModel*, std::shared_ptr<TickController>) { return std::make_unique<DealBoard>(); }
  void ShowDistrictArrow(int district, int player) override { arrows[district] = player; }
  void HideDistrictArrow(int district) override { arrows.erase(district); }
  void SetZoom(float value) override { zoom = value; }

  std::map<int, int> arrows;
  float zoom = 0;
};

class RecordingDealListener : public DealInterfaceListener {
 public:
  bool OnOffer() override { return Note("offer", answer); }
  bool OnCounter() override { return Note("counter", answer); }
  void OnAccept() override { Note("accept"); }
  void OnOfferChanged() override { ++changes; }
  void OnCancel() override { Note("cancel"); }
  void OnRefuse() override { Note("refuse"); }

  std::vector<std::string> calls;
  int changes = 0;
  bool answer = true;

 private:
  bool Note(const std::string& call, bool result = true) {
    calls.push_back(call);
    return result;
  }
};

class DealScreenTest : public GameScreenTest {
 protected:
  static constexpr int kHuman = 0;
  static constexpr int kPartner = 1;
  static constexpr int kComputer = 2;

  void SetUp() override {
    GameScreenTest::SetUp();
    if (HasFatalFailure()) return;
    RecordingBoard::log = &board_log_;
    BoardViewInterface::SetFactory(&DealBoard::Make);
    SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom, SeatKind::kComputer}));
    screen_ = OpenScreen();
    ASSERT_NE(screen_, nullptr);
    screen_->AttachController();
    screen_->CreateBoardView();
    deal_ = dynamic_cast<DealInterfaceWindow*>(screen_->GetViews().deal);
    ASSERT_NE(deal_, nullptr) << "the layout's deal_interface is the deal screen";
    left_ = deal_->GetPanel(DealInterfaceWindow::kLeft);
    right_ = deal_->GetPanel(DealInterfaceWindow::kRight);
    ASSERT_NE(left_, nullptr);
    ASSERT_NE(right_, nullptr);
    ASSERT_NE(DealBoard::current, nullptr);
    deal_->SetListener(&listener_);
  }
  void TearDown() override {
    if (deal_) deal_->SetListener(nullptr);
    GameScreenTest::TearDown();
    RecordingBoard::log = nullptr;
  }

  GameModel* Model() { return KestraneGame::Instance()->GetController()->GetModel(); }
  Player* P(int seat) { return Model()->GetPlayer(seat); }
  District* D(int id) { return Model()->GetDistrictById(id); }
  void Give(int seat, std::initializer_list<int> ids) {
    for (int id : ids) P(seat)->AddDistrict(D(id));
  }
  void GiveCard(int seat, int card_id) { Model()->TransferCard(-1, card_id, seat); }

  // The deal between the seats opened as the presenter opens it for a
  // human (no cash limit on either side unless given).
  void Begin(int left = kHuman, int right = kPartner, int32_t left_limit = DealInterface::kUnlimited) {
    deal_->SetPlayers(P(left), P(right));
    deal_->Start(left_limit, DealInterface::kUnlimited);
  }
  // A button of the layout: "OnAddItemButton(side, action, argument)".
  void Act(int side, int action, int argument = 0) {
    Run("OnAddItemButton(" + std::to_string(side) + ", " + std::to_string(action) + ", " +
        std::to_string(argument) + ")");
  }
  void Add(int side, int icon) {
    const DealDialog* panel = deal_->GetPanel(side);
    Act(side, DealDialog::kBeginAdd, panel->GetItemCount());
    Act(side, DealDialog::kPick, icon);
  }
  static std::string Label(DealDialog* panel, const char* name) {
    auto* text = dynamic_cast<TText*>(panel->FindChild(name, -1));
    return text ? text->GetLabel().CStr() : "<missing>";
  }
  static std::string Label(DealDialog* panel, const char* pattern, int slot) {
    return Label(panel, TString::Format(pattern, slot).CStr());
  }
  bool Shown(const char* name) {
    TWindow* window = deal_->FindChild(name, -1);
    return window != nullptr && window->IsShown();
  }
  static bool ChildShown(DealDialog* panel, const char* pattern, int slot) {
    TWindow* window = panel->FindChild(TString::Format(pattern, slot), -1);
    return window != nullptr && window->IsShown();
  }
  static std::vector<int> DistrictIds(const DealOffer& offer) {
    std::vector<int> ids;
    for (const District* d : offer.GetDistricts()) ids.push_back(d->GetId());
    return ids;
  }
  static std::vector<int> CardIds(const DealOffer& offer) {
    std::vector<int> ids;
    for (const Card* c : offer.GetCards()) ids.push_back(c->GetId());
    return ids;
  }
  // What a panel shows agrees with what it counts and offers: the item
  // count is the filled slots, every offered item has a filled slot.
  static void ExpectConsistent(DealDialog* panel) {
    int filled = 0;
    for (int slot = 0; slot < DealDialog::kSlotCount; ++slot) filled += panel->IsSlotFilled(slot) ? 1 : 0;
    EXPECT_EQ(panel->GetItemCount(), filled);
    const DealOffer& offer = panel->GetOffer();
    EXPECT_EQ(offer.CountDistricts() + offer.CountCards() + (panel->HasNegotiationRow() ? 1 : 0) +
                  (panel->IsPending() ? 1 : 0),
              filled);
    for (const District* d : offer.GetDistricts()) EXPECT_GE(panel->FindSlotOfDistrict(d->GetId()), 0);
  }

  CallLog board_log_;
  GameWindow* screen_ = nullptr;
  DealInterfaceWindow* deal_ = nullptr;
  DealDialog* left_ = nullptr;
  DealDialog* right_ = nullptr;
  RecordingDealListener listener_;
};
