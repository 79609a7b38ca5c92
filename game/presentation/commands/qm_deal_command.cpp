#include "game/presentation/commands/qm_deal_command.h"

#include "game/ai/ai.h"
#include "game/ai/computer_choice_policy.h"
#include "game/ai/deal_decision.h"
#include "game/base/sound_bank.h"
#include "game/presentation/advisor.h"
#include "game/presentation/commands/runner_poll.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/player_stats.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/player_view2_interface.h"
#include "gen_src/PlayerData.pb.h"

// Sections: [Life] [Phases] [Screen] [Runner events] [Screen listener]
// [Seat]

namespace {

bool IsHuman(const Player* player) { return player != nullptr && player->IsHuman(); }

// The advisor's answer to the table as received by the rater, whose
// advisor stands in as its computer player.
int AnswerAsReceiver(AI& adviser, const DealOfferPair& table) {
  DealDecision* decision = adviser.BeginDealDecision();
  decision->SetReceivedOffer(table);
  return decision->Decide(-1);
}

// The table with the sides' contents swapped: the rater in the partner's
// seat, receiving what the partner would receive.
DealOfferPair SeatsSwapped(const DealOfferPair& table) {
  DealOffer first = table.Second();
  DealOffer second = table.First();
  first.SetPlayer(table.First().GetPlayer());
  second.SetPlayer(table.Second().GetPlayer());
  DealOfferPair swapped;
  swapped.SetSides(first, second);
  return swapped;
}

// Whether a side hands anything over: a district, a card, money, or a
// rent the other side's player owes it and forgoes.
bool GivesSomething(const DealOffer& side, const DealOffer& other_side) {
  return side.CountDistricts() > 0 || side.CountCards() > 0 || side.GetMoney() > 0 ||
         other_side.GetAdjustment() > 0;
}

// The advisor's word on the table: generous to the partner when the
// partner would take what the rater would not, cheap when the rater would
// take what the partner would not, fair otherwise. The decision answers
// for whoever receives the table; asked only as the rater, it called a
// demand generous (the rater gladly takes it) and a gift fair. A side that
// gives nothing for what the other gives is a demand or a gift, never fair,
// whatever the computers make of what changes hands. The words are the
// rater's: about the partner's answer for an offer the rater sends, about
// the rater's own gain for one the rater received.
const char* RatingKey(int raters_answer, int partners_answer, bool received, const DealOffer& raters_side,
                      const DealOffer& partners_side) {
  bool rater_takes = raters_answer == DealDecision::kAccept;
  bool partner_takes = partners_answer == DealDecision::kAccept;
  const bool rater_gives = GivesSomething(raters_side, partners_side);
  const bool partner_gives = GivesSomething(partners_side, raters_side);
  if (rater_gives != partner_gives) {
    rater_takes = partner_gives;
    partner_takes = rater_gives;
  }
  if (partner_takes && !rater_takes) return received ? "receive.deal.poor" : "send.deal.generous";
  if (rater_takes && !partner_takes) return received ? "receive.deal.good" : "send.deal.cheap";
  return "send.deal.fair";
}

}  // namespace

// [Life]

QMDealCommand::QMDealCommand(QMGameController* controller) : DealCommand(controller), frame_(controller) {}

QMDealCommand::~QMDealCommand() {
  // Disposed mid-deal (quit, restart, time up): no window may keep this
  // presenter; the views are touched only while their screen lives.
  const GameViews& views = frame_.Views();
  if (listening_to_screen_ && views.deal != nullptr) views.deal->SetListener(nullptr);
  if (views.generic_dialog != nullptr && views.generic_dialog->GetListener() == this) {
    views.generic_dialog->SetListener(nullptr);
  }
  if (GameWindow* window = frame_.GetWindow(); window != nullptr && listening_to_panels_) {
    window->RemovePlayerViewListener(this);
  }
}

// [Phases]

bool QMDealCommand::BeginHuman() {
  offer_sent_ = false;
  offer_on_table_ = false;
  const GameViews& views = frame_.Views();
  if (views.deal != nullptr) {
    views.deal->SetListener(this);
    listening_to_screen_ = true;
    views.deal->SetAccepted(false);
    views.deal->SetMode(DealInterface::kNegotiating);
  }
  frame_.HideInterventionButtons();
  if (IsHuman(GetCurrentPlayer())) frame_.OfferHint(HintSlot::kDealInterface);
  side_a_ = GetCurrentPlayer();
  wait_state_ = kWaitOffer;
  if (views.generic_dialog != nullptr) views.generic_dialog->SetListener(this);
  return true;
}

bool QMDealCommand::UpdateHuman() {
  DealInterface* deal = frame_.Views().deal;
  BoardViewInterface* board = frame_.GetBoard();
  if (deal != nullptr && deal->IsOpen() && board != nullptr) board->ResetPan();
  GameWindow* window = frame_.GetWindow();
  if (wait_state_ == kWaitPartner && window != nullptr && window->HasButton(kSelectCancelButton)) {
    window->RemoveButton(kSelectCancelButton);
    OnCancel();
  }
  if (wait_state_ == kWaitAnswer && deal != nullptr && !IsHuman(side_b_)) deal->LockSides(false);
  if (!runner_done_) StepRunner();
  if (wait_state_ != kWaitResult) return false;
  if (deal == nullptr || window == nullptr) return true;
  if (!result_pressed_ && window->IsFirstPlayerComputer()) {
    result_pressed_ = true;
    deal->PressOk();
  }
  return deal->GetMode() == DealInterface::kFinished;
}

bool QMDealCommand::EndHuman() {
  side_a_ = nullptr;
  side_b_ = nullptr;
  offer_sent_ = false;
  const GameViews& views = frame_.Views();
  if (views.action_bar != nullptr) views.action_bar->ShowTopBar();
  frame_.RestoreInterventionButtons(GetCurrentPlayer());
  frame_.ForEachPanel([](int, PlayerView2Interface* panel) { panel->ShowPanel(true); });
  if (GameWindow* window = frame_.GetWindow(); window != nullptr && listening_to_panels_) {
    window->RemovePlayerViewListener(this);
  }
  listening_to_panels_ = false;
  if (views.generic_dialog != nullptr && views.generic_dialog->GetListener() == this) {
    views.generic_dialog->SetListener(nullptr);
  }
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->PlaceAtRest();
  frame_.WithdrawHint(HintSlot::kDealSelect);
  if (views.deal != nullptr) {
    // However the deal ended (the runner may end it by itself: the exchange
    // cap, a table it cannot carry out, a computer giving up), the screen
    // goes with it: its buttons and district clicks would reach nobody.
    if (views.deal->IsOpen()) views.deal->Close();
    views.deal->SetAccepted(false);
    views.deal->SetListener(nullptr);
  }
  listening_to_screen_ = false;
  return true;
}

void QMDealCommand::StepRunner() {
  runner_done_ = PollRunner(*frame_.GetController(), static_cast<DealCommand&>(*this), poll_, *this);
}

// [Screen]

void QMDealCommand::SetUpNegotiation(Player& partner) {
  side_a_ = GetCurrentPlayer();
  side_b_ = &partner;
  // The partner is chosen: no panel is left to click.
  frame_.WithdrawHint(HintSlot::kDealSelect);
  const GameViews& views = frame_.Views();
  if (views.deal != nullptr) {
    views.deal->SetListener(this);
    listening_to_screen_ = true;
    views.deal->SetPlayers(side_a_, side_b_);
    // Whoever answers sees, before accepting, the rent the deal settles.
    const District* district = RentDistrict();
    views.deal->ShowSettledRent(side_a_, district != nullptr ? district->GetOwner() : nullptr,
                                district != nullptr ? frame_.GetModel()->GetRentDue() : 0);
  }
  if (IsHuman(side_a_)) {
    OpenForHuman();
    GameModel* model = frame_.GetModel();
    if (views.deal != nullptr && model != nullptr && model->GetRentDue() > 0) {
      views.deal->SetAmountToNegotiate(model->GetRentDue());
    }
  }
  wait_state_ = kWaitOffer;
  if (views.generic_dialog != nullptr) views.generic_dialog->SetListener(this);
}

void QMDealCommand::OpenForHuman() {
  const GameViews& views = frame_.Views();
  if (views.deal == nullptr) return;
  // A player in debt puts no money of his own on the table.
  views.deal->Start(IsEmergency() ? 0 : DealInterface::kUnlimited, DealInterface::kUnlimited);
  GameModel* model = frame_.GetModel();
  for (int i = 0; model != nullptr && i < model->GetPlayerCount(); ++i) {
    if (PlayerView2Interface* panel = frame_.GetPanel(i)) panel->ShowPanel(false);
  }
  if (views.action_bar != nullptr) views.action_bar->HideTopBar();
  if (BoardViewInterface* board = frame_.GetBoard()) board->ResetPan();
  // Its resting place lies over the left side's cash buttons.
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->PlaceAtLeft();
}

DealOfferPair QMDealCommand::ScreenPair() const {
  DealOfferPair pair;
  if (DealInterface* deal = frame_.Views().deal) pair.SetSides(deal->GetLeftOffer(), deal->GetRightOffer());
  pair.First().SetPlayer(GetCurrentPlayer());
  pair.Second().SetPlayer(GetPartner());
  return pair;
}

int32_t QMDealCommand::MoneyBalanceOf(const Player* giver) const {
  const DealOfferPair pair = ScreenPair();
  const bool first = pair.First().GetPlayer() == giver;
  const DealOffer& gives = first ? pair.First() : pair.Second();
  const DealOffer& takes = first ? pair.Second() : pair.First();
  return gives.GetMoney() - takes.GetMoney();
}

bool QMDealCommand::ConfirmSpending(const Player* giver) const {
  GameWindow* window = frame_.GetWindow();
  return window != nullptr && giver != nullptr &&
         window->ConfirmSpending(MoneyBalanceOf(giver), const_cast<Player*>(giver));
}

void QMDealCommand::ShowPartnerButtons(const Player* initiator, bool shown) {
  GameModel* model = frame_.GetModel();
  for (int i = 0; model != nullptr && i < model->GetPlayerCount(); ++i) {
    const Player* player = model->GetPlayer(i);
    PlayerView2Interface* panel = frame_.GetPanel(i);
    if (panel != nullptr && player != initiator && player->IsActive()) panel->ShowPanelButton(shown);
  }
}

// [Runner events]

void QMDealCommand::ShowOffer(Player* from, Player* to, const DealOfferPair& table, bool counter) {
  side_a_ = from;
  side_b_ = to;
  offer_sent_ = true;
  offer_on_table_ = true;
  if (DealInterface* deal = frame_.Views().deal; deal != nullptr && !IsHuman(from)) {
    // A computer's proposal is laid out on the screen, which passes the
    // turn as a human's press would.
    if (!deal->IsOpen() && IsHuman(to)) OpenForHuman();
    deal->SetOffers(table);
    if (counter) {
      deal->SetAccepted(deal->IsRefused());
      deal->PassCounter(DealInterface::kPresenterSide);
    } else {
      deal->PassOffer(DealInterface::kPresenterSide);
    }
  }
  frame_.WriteLogLine(counter ? kLogCounter : kLogOffer, from, {to});
  wait_state_ = kWaitAnswer;
}

void QMDealCommand::ShowResult(DealResult result) {
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->ClearMessages();
  if (DealInterface* deal = frame_.Views().deal) {
    deal->ShowResult(result);
    deal->UpdateArrows();
    deal->Open(true);
  }
  wait_state_ = kWaitResult;
}

void QMDealCommand::WriteTradeLines(const DealOfferPair& table) const {
  for (const DealOffer* side : {&table.First(), &table.Second()}) {
    const DealOffer& other_side = side == &table.First() ? table.Second() : table.First();
    const Player* giver = side->GetPlayer() != nullptr ? frame_.FindPlayer(side->GetPlayer()->GetIndex()) : nullptr;
    const Player* taker =
        other_side.GetPlayer() != nullptr ? frame_.FindPlayer(other_side.GetPlayer()->GetIndex()) : nullptr;
    if (giver == nullptr) continue;
    for (const District* district : side->GetDistricts()) {
      if (district != nullptr) frame_.WriteLogLine(kLogTradeDistrict, giver, {taker, district});
    }
    if (side->GetMoney() > 0) frame_.WriteLogLine(kLogTradeMoney, giver, {taker, side->GetMoney()});
    for (const Card* card : side->GetCards()) {
      if (card != nullptr) frame_.WriteLogLine(kLogTradeCard, giver, {taker, card->GetType()});
    }
  }
}

const District* QMDealCommand::RentDistrict() const {
  const GameModel* model = frame_.GetModel();
  const Player* payer = GetCurrentPlayer();
  if (model == nullptr || payer == nullptr || model->GetRentDue() <= 0) return nullptr;
  const District* district = model->GetDistrictAtPosition(static_cast<int>(payer->GetData()->board_position()));
  return district != nullptr && district->GetOwner() != nullptr && district->GetOwner() != payer ? district : nullptr;
}

void QMDealCommand::UnlockNetworker() {
  GameModel* model = frame_.GetModel();
  Player* current = GetCurrentPlayer();
  if (model == nullptr || current == nullptr || model->GetPlayerCount() != 4) return;
  if (!current->GetStats()->HasDealtWithAll(current->GetIndex())) return;
  if (KestraneGame* game = KestraneGame::Existing()) {
    game->GetAchievementManager().Unlock(current, kNetworkerAchievement);
  }
}

void QMDealCommand::EndWithoutResult() {
  if (GameWindow* window = frame_.GetWindow()) {
    window->ShowSelectCancel(false, 0);
    window->HideUpperText();
  }
  ShowPartnerButtons(GetCurrentPlayer(), false);
  wait_state_ = kWaitResult;
  if (DealInterface* deal = frame_.Views().deal) deal->SetMode(DealInterface::kFinished);
}

void QMDealCommand::OnDealEvent(const DealCommand&, DealEvent event, const Player* from, const Player* to,
                                const DealOfferPair& table) {
  // The runner hands out the model's players; the sides are kept as such.
  Player* acting = frame_.FindPlayer(from != nullptr ? from->GetIndex() : -1);
  Player* other = frame_.FindPlayer(to != nullptr ? to->GetIndex() : -1);
  switch (event) {
    case DealEvent::kPartner:
      if (other != nullptr) SetUpNegotiation(*other);
      break;
    case DealEvent::kOffer:
    case DealEvent::kCounter:
      ShowOffer(acting, other, table, event == DealEvent::kCounter);
      break;
    case DealEvent::kAccept:
      frame_.WriteLogLine(kLogAccept, acting, {other});
      WriteTradeLines(table);
      // The landing skips the rent once the deal is made: the log says the
      // deal settled it, and for how much.
      if (const District* district = RentDistrict()) {
        frame_.WriteLogLine(kLogClearRent, GetCurrentPlayer(),
                            {district->GetOwner(), frame_.GetModel()->GetRentDue(), district});
      }
      ShowResult(DealResult::kAccepted);
      UnlockNetworker();
      break;
    case DealEvent::kRefuse:
      frame_.WriteLogLine(kLogRefuse, acting, {other});
      ShowResult(DealResult::kRefused);
      break;
    case DealEvent::kExchangesSpent:
      // The last counter-offer was made, not refused: the log and the
      // screen say that the deal ran out of exchanges.
      frame_.WriteLogLine(kLogExchangesSpent, acting, {other});
      ShowResult(DealResult::kExchangesSpent);
      break;
    case DealEvent::kCancel:
      // Given up with an offer on the table (the table could no longer be
      // carried out, or a computer gave up answering): the answering side
      // ended it, which the log and the screen show as its refusal.
      if (offer_on_table_) {
        frame_.WriteLogLine(kLogRefuse, side_b_, {side_a_});
        ShowResult(DealResult::kRefused);
      } else {
        EndWithoutResult();
      }
      break;
  }
}

// [Screen listener]

bool QMDealCommand::OnOffer() {
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->ClearMessages();
  offer_sent_ = true;
  if (ConfirmSpending(side_a_)) {
    wait_state_ = kWaitConfirmOffer;
    return false;
  }
  offer_ = ScreenPair();
  return true;
}

bool QMDealCommand::OnCounter() {
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->ClearMessages();
  // The answering side offers in turn.
  if (ConfirmSpending(side_b_)) {
    wait_state_ = kWaitConfirmCounter;
    return false;
  }
  counter_ = ScreenPair();
  return true;
}

void QMDealCommand::OnAccept() {
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->ClearMessages();
  if (ConfirmSpending(side_b_)) {
    wait_state_ = kWaitConfirmAccept;
    return;
  }
  answer_ = SeatAnswer::kYes;
}

void QMDealCommand::OnRefuse() {
  if (Advisor* advisor = frame_.GetAdvisor()) advisor->ClearMessages();
  answer_ = SeatAnswer::kNo;
}

void QMDealCommand::OnCancel() {
  // The deal ends here, whoever the runner waits for: it is not asked again.
  if (!runner_done_) {
    CancelDeal();
    runner_done_ = true;
  }
  EndWithoutResult();
}

void QMDealCommand::OnOfferChanged() {
  Advisor* advisor = frame_.GetAdvisor();
  if (advisor == nullptr) return;
  advisor->ClearMessages();
  DealInterface* deal = frame_.Views().deal;
  if (deal != nullptr && (deal->IsRefused() || !IsHuman(deal->GetLeftPlayer()))) {
    advisor->PlaceAtRight();
  } else {
    advisor->PlaceAtLeft();
  }
  // The advisor speaks for a human answering, or for a human still
  // composing an offer to a computer player.
  Player* rated = nullptr;
  if (IsHuman(side_b_)) {
    rated = side_b_;
  } else if (side_b_ != nullptr && IsHuman(side_a_) && !offer_sent_) {
    rated = side_a_;
  }
  AI* adviser = rated != nullptr ? dynamic_cast<AI*>(rated->GetAdvisor()) : nullptr;
  if (adviser == nullptr) return;
  const DealOfferPair table = ScreenPair();
  rated->UseAdvisorAsAI(true);
  const int raters_answer = AnswerAsReceiver(*adviser, table);
  const int partners_answer = AnswerAsReceiver(*adviser, SeatsSwapped(table));
  rated->UseAdvisorAsAI(false);
  const bool rater_first = table.First().GetPlayer() == rated;
  advisor->AddMessage(RatingKey(raters_answer, partners_answer, rated == side_b_,
                                rater_first ? table.First() : table.Second(),
                                rater_first ? table.Second() : table.First()));
  PlaySound(kAdvisorSound);
  advisor->Show();
}

void QMDealCommand::OnPlayerPanelClicked(PlayerView2Interface* panel) {
  Player* current = GetCurrentPlayer();
  Player* clicked = panel != nullptr ? frame_.FindPlayer(panel->GetPlayerIndex()) : nullptr;
  if (clicked != nullptr && clicked != current && wait_state_ == kWaitPartner) {
    frame_.ShowUpperText(TString(), GameWindow::kNoticeColor);
    if (GameWindow* window = frame_.GetWindow()) window->ShowSelectCancel(false, 0);
    picked_partner_ = clicked;
  }
  ShowPartnerButtons(current, false);
}

void QMDealCommand::OnDialogResult(int button) {
  // A negative answer closes the confirmation; the screen waits.
  if (button != 0) return;
  DealInterface* deal = frame_.Views().deal;
  switch (wait_state_) {
    case kWaitConfirmOffer:
      offer_ = ScreenPair();
      if (deal != nullptr) deal->PassOffer(DealInterface::kPresenterSide);
      break;
    case kWaitConfirmCounter:
      counter_ = ScreenPair();
      if (deal != nullptr) deal->PassCounter(DealInterface::kPresenterSide);
      break;
    case kWaitConfirmAccept:
      answer_ = SeatAnswer::kYes;
      break;
    default:
      break;
  }
}

// [Seat]

SeatAnswer QMDealCommand::ChooseDealPartner(const DealCommand&, Player& initiator,
                                            const std::vector<Player*>&, Player*& partner) {
  if (picked_partner_ != nullptr) {
    partner = picked_partner_;
    picked_partner_ = nullptr;
    return SeatAnswer::kYes;
  }
  GameWindow* window = frame_.GetWindow();
  // Nobody could click a panel.
  if (window == nullptr) return SeatAnswer::kNo;
  if (wait_state_ != kWaitPartner) {
    if (IsHuman(&initiator)) frame_.OfferHint(HintSlot::kDealSelect);
    frame_.ShowUpperText(PresenterFrame::Text("ui.ingame.selectplayer"), GameWindow::kNoticeColor);
    window->ShowSelectCancel(true, kSelectCancelKind);
    window->AddPlayerViewListener(this);
    listening_to_panels_ = true;
    ShowPartnerButtons(&initiator, true);
    wait_state_ = kWaitPartner;
  }
  return SeatAnswer::kNotYet;
}

SeatAnswer QMDealCommand::ComposeOffer(const DealCommand&, Player&, Player&, DealOfferPair& pair) {
  if (frame_.Views().deal == nullptr) return SeatAnswer::kNo;
  if (!offer_) return SeatAnswer::kNotYet;
  pair = *offer_;
  offer_.reset();
  return SeatAnswer::kYes;
}

bool QMDealCommand::CounterOffer(const DealCommand&, Player&, DealOfferPair& pair) {
  if (!counter_) return false;
  pair = *counter_;
  counter_.reset();
  return true;
}

SeatAnswer QMDealCommand::AcceptsOffer(const DealCommand&, Player&, const DealOfferPair&) {
  if (frame_.Views().deal == nullptr) return SeatAnswer::kNo;
  const SeatAnswer answer = answer_;
  answer_ = SeatAnswer::kNotYet;
  return answer;
}
