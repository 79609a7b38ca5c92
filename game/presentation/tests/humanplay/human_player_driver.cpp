/*
 * Plays one seat of a running game by way of the screen: BeforeFrame walks the pending commands,
 * picks out the questions put to the seat, has the policy answer them and turns the answers into
 * mouse presses, keys or calls on the open view. A handler returns false while it must wait for
 * its controls and true otherwise. Most handlers let the policy answer a scratch command, so that
 * the real one learns the answer from the input. State is kept by post number: planned_ holds the
 * questions already asked, while pressing_, auction_ and deal_ name the one being followed.
 * BeforeFrame belongs before the frame's step and AfterFrame after it, because an auction can
 * begin and ask the seat within one step.
 */
#include "game/presentation/tests/humanplay/human_player_driver.h"

#include <algorithm>

#include "engine/foundation/event.h"
#include "engine/render/sprite.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window.h"
#include "engine/windows/window_manager.h"
#include "entity/button_2d.h"
#include "entity/custom_entity_2d.h"
#include "entity/layer_window_manager.h"
#include "entity/managed_window.h"
#include "game/ai/auction_runner.h"
#include "game/ai/random_choice_policy.h"
#include "game/presentation/commands/qm_auction_command.h"
#include "game/presentation/commands/qm_build_panel_command.h"
#include "game/presentation/commands/qm_buy_choice_command.h"
#include "game/presentation/commands/qm_deal_command.h"
#include "game/presentation/commands/qm_default_choice_command.h"
#include "game/presentation/commands/qm_dice_roll_command.h"
#include "game/presentation/commands/qm_district_choice_command.h"
#include "game/presentation/commands/qm_draw_chance_command.h"
#include "game/presentation/commands/qm_jail_commands.h"
#include "game/presentation/commands/qm_rent_choice_command.h"
#include "game/presentation/commands/qm_space_choice_command.h"
#include "game/presentation/commands/qm_tax_and_taxi_commands.h"
#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/presentation/tests/humanplay/screen_input.h"
#include "game/rules/auction_command.h"
#include "game/rules/building_choice_command.h"
#include "game/rules/deal_offer.h"
#include "game/rules/district_choice_command.h"
#include "game/rules/game_model.h"
#include "game/rules/jail_command.h"
#include "game/rules/player.h"
#include "game/rules/space_choice_command.h"
#include "game/rules/taxi_command.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/view_interfaces/build_view_interfaces.h"
#include "game/view_interfaces/deal_interface.h"
#include "game/view_interfaces/game_views.h"
#include "game/view_interfaces/player_view2_interface.h"
#include "game/windows/buy_view.h"
#include "game/windows/rent_view.h"

// Sections: [Life] [Input] [Questions] [Turn] [Space questions] [Choices]
// [Auction]

namespace {

// The action bar's buttons of each turn action; the build action has one
// look per trade-unit level. The debt dialog offers three of them again.
struct ActionButtons {
  // Matched against the policy's result, so one row must hold all the looks of its action.
  uint32_t action;
  // In order of preference: the first name that is shown gets the press. The debt dialog's buttons
  // therefore stand before those of the action bar.
  std::vector<const char*> names;
};
// Built on the first call and shared by all later ones. HandleAction reads it twice: to list what
// is offered, and to find the button of the chosen action.
const std::vector<ActionButtons>& ActionButtonTable() {
  static const std::vector<ActionButtons> table = {
      {kActionBankrupt, {"Btn_negativebalance_bankruptcy", "Btn_ActionBar_Bankrupt"}},
      {kActionClearHazard, {"Btn_ActionBar_Hazard"}},
      {kActionMortgage, {"Btn_negativebalance_mortgage", "Btn_ActionBar_Mortgage"}},
      {kActionRailroad, {"Btn_ActionBar_Railroad"}},
      {kActionDeal, {"Btn_negativebalance_deal", "Btn_ActionBar_Deal"}},
      {kActionDiceRoll, {"Btn_ActionBar_DiceRoll"}},
      {kActionBuild,
       {"Btn_ActionBar_Build", "Btn_ActionBar_Build_TU0", "Btn_ActionBar_Build_TU1", "Btn_ActionBar_Build_TU2",
        "Btn_ActionBar_Build_TU3"}},
      {kActionBuildSpecial, {"Btn_ActionBar_BuildSpecial"}},
      {kActionDone, {"Btn_ActionBar_Done"}},
  };
  return table;
}

// The digits a player types for an opening bid: each stands for ten.
std::string TypedDigits(int amount) { return std::to_string(amount / 10); }

// A new poll for each question, so that nothing an earlier answer left in it reaches the next one.
ChoicePoll FreshPoll() { return ChoicePoll{}; }

// Frames after which a press the question did not take is pressed again.
constexpr uint64_t kRepressFrames = 10;

}  // namespace

// [Life]

HumanPlayerDriver::HumanPlayerDriver(TWindowManager* manager, GameWindow* screen, QMGameController* controller,
                                     RandomChoicePolicy* policy, int seat)
    : manager_(manager), screen_(screen), controller_(controller), policy_(policy), seat_(seat) {}

HumanPlayerDriver::~HumanPlayerDriver() = default;

// The prefix is the length of the command history at that moment, so a press can be placed among
// the commands: with 42 commands in the history, a click is noted as "42: click btn_start".
void HumanPlayerDriver::Did(const std::string& what) {
  actions_.push_back(std::to_string(controller_->GetHistory().size()) + ": " + what);
}

// Keeps the first fault and drops later ones, which are often its consequences. A held fault also
// makes BeforeFrame return at once, so the seat gives no more answers.
void HumanPlayerDriver::Fail(const std::string& why) {
  if (fault_.empty()) fault_ = why;
}

// [Input]

void HumanPlayerDriver::ClickAt(TPoint point) {
  SendMouse(*manager_, kEventMouseMove, point);
  PressMouse(*manager_, point);
}

// One event serves for both halves of the stroke: only its type changes, so the key up carries the
// same key as the key down.
void HumanPlayerDriver::PressKey(int8_t key) {
  TEvent event;
  event.type = kEventKeyDown;
  event.param = key;
  manager_->HandleEvent(event);
  event.type = kEventKeyUp;
  manager_->HandleEvent(event);
}

// The search starts at the top modal window. A control outside it is not found, just as a player
// could not press it while the modal window is open.
TWindow* HumanPlayerDriver::FindShown(const char* name) const {
  return FindShownChild(manager_->GetTopModal(), name);
}

bool HumanPlayerDriver::IsShown(const char* name) const { return FindShown(name) != nullptr; }

// Sends nothing and returns false for a null or hidden window, so callers may pass the result of a
// lookup unchecked. It makes no entry in the action list; callers that want one call Did
// themselves.
bool HumanPlayerDriver::ClickWindow(TWindow* window) {
  if (window == nullptr || !window->IsShownUpToModal()) return false;
  ClickAt(CentreOf(*window));
  return true;
}

// True means that the press was sent, not that the game acted on it. HandleAction relies on this
// difference when it presses again.
bool HumanPlayerDriver::ClickWindow(const char* name) {
  if (!ClickWindow(FindShown(name))) return false;
  Did(std::string("click ") + name);
  return true;
}

// Visible and listening is not enough: the state must also lie from kUp up to, but not including,
// kDisabled. A null button counts as not pressable, which lets callers pass a view's missing
// button.
bool HumanPlayerDriver::IsPressable(const Button2D* button) {
  if (button == nullptr || !button->IsVisible() || !button->IsListening()) return false;
  const int32_t state = button->GetButtonState();
  return state >= Button2D::kUp && state < Button2D::kDisabled;
}

// Aims at the middle of the picture for the button's present state, since these buttons are
// sprites and not windows with a centre of their own. Returns false, with no input sent, when
// there is no picture to aim at.
bool HumanPlayerDriver::ClickButton(const Button2D* button) {
  if (!IsPressable(button)) return false;
  const std::shared_ptr<StaticEntity2D>& image = button->GetImage(button->GetButtonState());
  if (!image || !image->GetSprite()) {
    return false;
  }
  const TRect rect = image->GetSprite()->GetRect(CustomEntity2D::NeutralParams(), -1);
  // A rectangle whose left edge lies beyond its right one has no middle to press. Otherwise the
  // centre is rounded down to whole pixels: edges at 100 and 141 give 120.
  if (rect.left > rect.right) return false;
  const TPoint centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  ClickAt(centre);
  Did(std::string("click ") + button->command.CStr());
  // The button tests the mouse against its picture's rendered pixels, which
  // the recording display cannot read back: where it did not take the
  // press, its message goes to the game window as its click sends it.
  if (!const_cast<Button2D*>(button)->HitTest(centre)) {
    if (core::ManagedWindow* window = core::WindowManager::FindTopWindow()) {
      window->SendCustomGameMessage(button->command);
    }
  }
  return true;
}

// The taxi button sits on the seat's own player panel and not in the question's dialog, so it is
// looked up there by seat. ClickWindow still refuses it when it is hidden or not reachable from
// the top modal window.
bool HumanPlayerDriver::ClickTaxi() {
  auto* panel = dynamic_cast<TWindow*>(screen_->GetPlayerPanel(seat_));
  TWindow* button = panel != nullptr ? panel->FindChild("btn_taxi", -1) : nullptr;
  if (!ClickWindow(button)) return false;
  Did("click the taxi of seat " + std::to_string(seat_));
  return true;
}

// Uses the same lookup and the same test as ClickTaxi, but presses nothing. Keep the two alike, or
// a recorded question will list a ride that cannot be taken.
bool HumanPlayerDriver::IsTaxiShown() const {
  auto* panel = dynamic_cast<TWindow*>(screen_->GetPlayerPanel(seat_));
  TWindow* button = panel != nullptr ? panel->FindChild("btn_taxi", -1) : nullptr;
  return button != nullptr && button->IsShownUpToModal();
}

// [Questions]

void HumanPlayerDriver::Asked(std::string about, std::set<std::string> answers) {
  // The ride is added here for whichever question is being recorded, so handlers list their own
  // answers only. Asked must run before the press, while the screen still shows what the player
  // could choose from.
  if (IsTaxiShown()) answers.insert("taxi");
  questions_.push_back(SeatQuestion{std::move(about), std::move(answers)});
}

// Null as long as the controller has no model; callers test for it before they use the player.
Player* HumanPlayerDriver::SeatPlayer() const {
  GameModel* model = controller_->GetModel();
  return model != nullptr ? model->GetPlayer(seat_) : nullptr;
}

// A command counts as the seat's question in its update phase and when the seat's player is its
// current one. Auctions and deals do not pass through here, as they also ask players other than
// the current one.
bool HumanPlayerDriver::IsSeatsQuestion(const Command* command) const {
  if (command->GetPhase() != kPhaseUpdate) return false;
  const auto* game_command = dynamic_cast<const GameCommand*>(command);
  // The last test matters when there is no model: SeatPlayer() is then null, and a command without
  // a current player would otherwise compare equal to it.
  return game_command != nullptr && game_command->GetCurrentPlayer() == SeatPlayer() && SeatPlayer() != nullptr;
}

// True once per post number, and the call itself marks the question as planned. Handlers that wait
// for controls call it after that check; called earlier, it would use up the first sight on a
// frame in which nothing can be pressed yet.
bool HumanPlayerDriver::FirstSight(const Command* command) {
  return planned_.insert(command->GetPostNumber()).second;
}

// Looks the command up afresh by its number, so the driver need not hold a pointer from one frame
// to the next. Null means that the command is no longer pending, or that no number was given.
Command* HumanPlayerDriver::FindPending(uint64_t number) const {
  if (number == kNoCommand) return nullptr;
  for (Command* command : controller_->GetPendingCommands()) {
    if (command->GetPostNumber() == number) return command;
  }
  return nullptr;
}

// The test for kNoCommand comes first so that the idle value is not taken for a command's number.
bool HumanPlayerDriver::IsPressing(const Command* command) const {
  return pressing_ != kNoCommand && command->GetPostNumber() == pressing_;
}

// Runs at the start of each driven frame, before any handler reads these numbers. A number whose
// command has left the pending list goes back to kNoCommand, so old presses are not sent to a
// later question.
void HumanPlayerDriver::ForgetEndedQuestions() {
  // Plans are kept only for questions still waiting.
  std::erase_if(planned_, [this](uint64_t number) { return FindPending(number) == nullptr; });
  if (FindPending(pressing_) == nullptr) pressing_ = kNoCommand;
  if (FindPending(auction_) == nullptr) auction_ = kNoCommand;
  if (FindPending(deal_) == nullptr) deal_ = kNoCommand;
}

// Call once before each frame. Auctions and deals are sorted out first, because the seat may have
// to act in them without being the current player; the rest goes to Handle if it is the seat's
// question.
void HumanPlayerDriver::BeforeFrame() {
  if (!fault_.empty()) return;
  // The loop walks its own copy of the list, so a press that adds or ends commands does not shift
  // the iteration.
  const std::vector<Command*> pending = controller_->GetPendingCommands();
  ++frame_;
  ForgetEndedQuestions();
  bool waiting = false;
  for (Command* command : pending) {
    // An optional filter: what it claims is left alone and does not count as waiting either.
    if (left_to_other_ && left_to_other_(command)) continue;
    if (auto* auction = dynamic_cast<QMAuctionCommand*>(command)) {
      // Every seat bids in an auction, whoever opened it.
      if (command->GetPhase() == kPhaseUpdate && !HandleAuction(auction)) waiting = true;
      continue;
    }
    if (auto* deal = dynamic_cast<QMDealCommand*>(command)) {
      // The seat may be either side of a deal.
      if (command->GetPhase() == kPhaseUpdate && !HandleDeal(deal)) waiting = true;
      continue;
    }
    if (IsSeatsQuestion(command) && !Handle(command)) waiting = true;
  }
  // Counts frames, not questions: two questions that wait in the same frame add one.
  if (waiting) ++waiting_frames_;
}

// Finds the handler by the command's dynamic type. A type without a handler returns true: the
// driver has nothing to press for it, and it must not count as a question kept waiting.
bool HumanPlayerDriver::Handle(Command* command) {
  if (dynamic_cast<QMDiceRollCommand*>(command)) return HandleDice(command);
  if (dynamic_cast<QMDefaultChoiceCommand*>(command)) return HandleAction(command);
  if (dynamic_cast<QMBuyChoiceCommand*>(command)) return HandleBuy(command);
  if (dynamic_cast<QMRentChoiceCommand*>(command)) return HandleRent(command);
  if (dynamic_cast<QMJailChoiceCommand*>(command)) return HandleJailChoice(command);
  if (dynamic_cast<QMIndustryTaxCommand*>(command)) return HandleTax(command);
  if (dynamic_cast<QMTaxiCommand*>(command)) return HandleTaxi(command);
  if (dynamic_cast<QMJailCommand*>(command)) return HandleJail(command);
  if (dynamic_cast<QMDrawChanceCommand*>(command)) return HandleChance(command);
  if (dynamic_cast<QMDistrictChoiceCommand*>(command)) return HandleDistrictChoice(command);
  if (dynamic_cast<QMSpaceChoiceCommand*>(command)) return HandleSpaceChoice(command);
  if (auto* build = dynamic_cast<QMBuildPanelCommand*>(command)) return HandleBuild(build);
  return true;
}

// [Turn]

bool HumanPlayerDriver::HandleDice(Command*) {
  // The throw asks nothing of the policy: any press rolls the dice drawn.
  if (!IsShown("Btn_ActionBar_DiceRoll")) return false;
  // There is no first-sight guard here, so the press is repeated in every frame in which the throw
  // is pending and its button shown.
  return ClickWindow("Btn_ActionBar_DiceRoll");
}

// Works in two stages. At first sight it records the question, asks the policy and lines up the
// presses; then, in that frame and later ones, it sends at most one press a frame until the
// question ends.
bool HumanPlayerDriver::HandleAction(Command* command) {
  auto* action = static_cast<QMDefaultChoiceCommand*>(command);
  if (action->IsInterventionMode()) return true;
  if (FirstSight(command)) {
    // Asked once the buttons are up, as a player reads them.
    bool any_shown = IsShown("negativebalancedialog");
    for (const ActionButtons& entry : ActionButtonTable()) {
      for (const char* name : entry.names) any_shown = any_shown || IsShown(name);
    }
    if (!any_shown) {
      // Takes the mark of FirstSight back, so that the next frame counts as the first sight again
      // and the question is asked once its buttons are up.
      planned_.erase(command->GetPostNumber());
      return false;
    }
    // A set, because one action may be shown by several buttons at once, in the debt dialog and on
    // the action bar, and is still one answer.
    std::set<std::string> offered;
    for (const ActionButtons& entry : ActionButtonTable()) {
      for (const char* name : entry.names) {
        if (IsShown(name)) offered.insert(TurnActionAnswer(entry.action));
      }
    }
    Asked("turn action", offered);
    DefaultChoiceCommand scratch(controller_, static_cast<uint32_t>(action->GetOffered()));
    scratch.SetOffered(action->GetOffered());
    ChoicePoll poll = FreshPoll();
    policy_->Answer(scratch, poll);
    const uint32_t chosen = static_cast<uint32_t>(scratch.GetResult());
    // The press state is shared by all questions, so what an earlier one left behind is cleared
    // before the new presses are lined up.
    presses_.clear();
    pressing_ = command->GetPostNumber();
    last_press_.clear();
    if (chosen == kActionTaxi) {
      presses_.push_back("taxi");
    } else {
      bool found = false;
      for (const ActionButtons& entry : ActionButtonTable()) {
        if (entry.action != chosen) continue;
        for (const char* name : entry.names) {
          // Stops at the first shown name, so an action with two shown buttons gets one press and
          // not two.
          if (!found && IsShown(name)) {
            presses_.push_back(name);
            found = true;
          }
        }
      }
      if (!found) {
        // The policy chose something the screen does not offer. The message gives the choice and
        // the offered mask as numbers, so the two can be compared.
        Fail("turn action " + std::to_string(chosen) + " of " + std::to_string(action->GetOffered()) +
             " has no shown button");
        return true;
      }
      // Bankruptcy has to be confirmed. The yes is a second press, sent in a later frame when its
      // dialog has had time to open.
      if (chosen == kActionBankrupt) presses_.push_back("resign_yes");
    }
  }
  // Another question may have taken over the press state since this one was planned; its presses
  // must not be sent on this one's behalf.
  if (!IsPressing(command)) return true;
  if (presses_.empty()) {
    // The question still waits though all presses were sent. After a press in frame 200, frames
    // 201 to 209 do nothing; in frame 210 the difference reaches kRepressFrames and the last press
    // is queued and sent again.
    if (last_press_.empty() || frame_ - last_press_frame_ < kRepressFrames) return true;
    presses_.push_back(last_press_);
    Did("again:");
  }
  const std::string next = presses_.front();
  const bool pressed = next == "taxi" ? ClickTaxi() : ClickWindow(next.c_str());
  // The press stays at the head of the list and is tried again next frame. It is removed, and its
  // frame noted, only once it has been sent.
  if (!pressed) return false;
  last_press_ = next;
  last_press_frame_ = frame_;
  presses_.erase(presses_.begin());
  return true;
}

bool HumanPlayerDriver::HandleChance(Command*) { return ClickChance(); }

// Used both for the card itself and for declining a taxi on the chance space. The OK button is
// tried first because it lies within the view, whose own press is meant for the case without a
// card.
bool HumanPlayerDriver::ClickChance() {
  // The OK of the card's panel, or a press anywhere on the view when it
  // shows no card (a taxi offer before the draw).
  if (IsShown("btn_chance_ok")) return ClickWindow("btn_chance_ok");
  if (IsShown("chanceview")) return ClickWindow("chanceview");
  return false;
}

// [Space questions]

bool HumanPlayerDriver::HandleBuy(Command* command) {
  auto* buy = static_cast<QMBuyChoiceCommand*>(command);
  // In its other wait states the command asks for no button, so the frame does not count as
  // waiting.
  if (buy->GetWaitState() != QMBuyChoiceCommand::kWaitingForButton) return true;
  auto* view = dynamic_cast<BuyView*>(screen_->GetViews().buy);
  // Visibility of the buy button is the sign that the view is up. Whether it can be pressed is a
  // separate matter: a player who cannot buy may be left with the auction alone.
  if (view == nullptr || !view->GetBuyButton() || !view->GetBuyButton()->IsVisible()) return false;
  if (!FirstSight(command)) return true;
  std::set<std::string> offered;
  // Only pressable buttons are recorded as answers, so a visible but disabled one is not listed.
  if (IsPressable(view->GetBuyButton().get())) offered.insert("buy");
  if (IsPressable(view->GetAuctionButton().get())) offered.insert("auction");
  Asked("buy", offered);
  BuyChoiceCommand scratch(controller_);
  ChoicePoll poll = FreshPoll();
  policy_->Answer(scratch, poll);
  switch (scratch.GetResult()) {
    case kBuyDistrict:
      // Unlike in HandleAction there is no second try: the question is already marked as planned,
      // so a press that cannot be sent is a fault at once.
      if (!ClickButton(view->GetBuyButton().get())) Fail("the buy button cannot be pressed");
      return true;
    case kBuySendToAuction:
      if (!ClickButton(view->GetAuctionButton().get())) Fail("the auction button cannot be pressed");
      return true;
    case kBuyTakeTaxi:
      if (!ClickTaxi()) Fail("no taxi button to take on the buy question");
      return true;
    default:
      Fail("the policy gave no buy answer");
      return true;
  }
}

// Waits for the pay button, records which of the three buttons can be pressed, and then presses
// the one the policy chose. The ride is the one answer given outside the view, on the player
// panel.
bool HumanPlayerDriver::HandleRent(Command* command) {
  auto* rent = static_cast<QMRentChoiceCommand*>(command);
  auto* view = dynamic_cast<RentView*>(screen_->GetViews().rent);
  if (view == nullptr || !view->GetPayButton() || !view->GetPayButton()->IsVisible()) return false;
  if (!FirstSight(command)) return true;
  std::set<std::string> offered;
  if (IsPressable(view->GetPayButton().get())) offered.insert("pay");
  if (IsPressable(view->GetDealButton().get())) offered.insert("deal");
  if (IsPressable(view->GetDodgeButton().get())) offered.insert("dodge");
  Asked("rent", offered);
  RentChoiceCommand scratch(controller_, rent->GetOffered());
  ChoicePoll poll = FreshPoll();
  policy_->Answer(scratch, poll);
  // Stays false for a result without a case as well, so an unknown answer and a button that cannot
  // be pressed both end in the fault below.
  bool pressed = false;
  switch (scratch.GetResult()) {
    case kRentPay:
      pressed = ClickButton(view->GetPayButton().get());
      break;
    case kRentDeal:
      pressed = ClickButton(view->GetDealButton().get());
      break;
    case kRentDodgeCard:
      pressed = ClickButton(view->GetDodgeButton().get());
      break;
    case kRentTaxi:
      pressed = ClickTaxi();
      break;
    default:
      break;
  }
  if (!pressed) Fail("rent answer " + std::to_string(scratch.GetResult()) + " cannot be pressed");
  return true;
}

bool HumanPlayerDriver::HandleJailChoice(Command* command) {
  auto* jail = static_cast<QMJailChoiceCommand*>(command);
  // Either of these two buttons shows that the dialog is up. The card button is not tested, as it
  // is an extra that goes with them.
  if (!IsShown("Btn_injail_paybail") && !IsShown("Btn_injail_double")) return false;
  if (!FirstSight(command)) return true;
  std::set<std::string> offered;
  if (IsShown("Btn_injail_paybail")) offered.insert("bail");
  if (IsShown("Btn_injail_double")) offered.insert("double");
  if (IsShown("Btn_injail_usecard")) offered.insert("card");
  Asked("jail choice", offered);
  JailChoiceCommand scratch(controller_, jail->GetOffered());
  ChoicePoll poll = FreshPoll();
  policy_->Answer(scratch, poll);
  const char* name = nullptr;
  switch (scratch.GetResult()) {
    case kJailPayBail:
      name = "Btn_injail_paybail";
      break;
    case kJailThrowDice:
      name = "Btn_injail_double";
      break;
    case kJailUseCard:
      name = "Btn_injail_usecard";
      break;
    default:
      break;
  }
  // With no name the click is not tried, so an answer without a case is reported like a button
  // that is not shown.
  if (name == nullptr || !ClickWindow(name)) Fail("jail answer " + std::to_string(scratch.GetResult()) + " cannot be pressed");
  return true;
}

bool HumanPlayerDriver::HandleTax(Command* command) {
  auto* tax = static_cast<QMIndustryTaxCommand*>(command);
  // One of the two is enough to begin. The dodge button may be missing, and the list of answers
  // below then holds the payment alone.
  if (!IsShown("Btn_industrytax_pay") && !IsShown("Btn_industrytax_dodge")) return false;
  if (!FirstSight(command)) return true;
  std::set<std::string> offered;
  if (IsShown("Btn_industrytax_pay")) offered.insert("pay");
  if (IsShown("Btn_industrytax_dodge")) offered.insert("dodge");
  Asked("industry tax", offered);
  IndustryTaxCommand scratch(controller_, tax->GetOffered());
  ChoicePoll poll = FreshPoll();
  policy_->Answer(scratch, poll);
  bool pressed = false;
  switch (scratch.GetResult()) {
    case kTaxPay:
      pressed = ClickWindow("Btn_industrytax_pay");
      break;
    case kTaxDodgeCard:
      pressed = ClickWindow("Btn_industrytax_dodge");
      break;
    case kTaxTaxi:
      pressed = ClickTaxi();
      break;
    default:
      break;
  }
  if (!pressed) Fail("tax answer " + std::to_string(scratch.GetResult()) + " cannot be pressed");
  return true;
}

namespace {

// The notice a taxi offer shows on each kind of space.
const char* TaxiNotice(int kind) {
  switch (kind) {
    case kTaxiOnGo:
      return "godialog";
    case kTaxiOnFreeParking:
      return "freeparkingdialog";
    case kTaxiOnGoToJail:
      return "gotojaildialog";
    case kTaxiOnChance:
      return "chanceview";
    default:
      return nullptr;
  }
}

}  // namespace

// The offer comes with a notice that depends on the kind of space. A taken ride is a press on the
// taxi button; declining is a press on the notice itself.
bool HumanPlayerDriver::HandleTaxi(Command* command) {
  auto* taxi = static_cast<QMTaxiCommand*>(command);
  const char* notice = TaxiNotice(taxi->GetKind());
  if (notice == nullptr) return true;  // offered for one frame only
  if (!IsShown(notice)) return false;
  if (!FirstSight(command)) return true;
  TaxiCommand scratch(controller_);
  // The kind is set before the policy is asked, so that it judges the offer for the same space as
  // the real command.
  scratch.SetKind(taxi->GetKind());
  ChoicePoll poll = FreshPoll();
  const bool on_chance = taxi->GetKind() == kTaxiOnChance;
  // A press on the notice (on the chance panel before the draw) declines
  // the ride.
  Asked("taxi offer " + std::to_string(taxi->GetKind()), {"no taxi"});
  policy_->Answer(scratch, poll);
  // Declining on the chance space goes through ClickChance, since that panel may show its OK
  // button or only the bare view.
  const bool pressed = scratch.GetTaken() ? ClickTaxi() : on_chance ? ClickChance() : ClickWindow(notice);
  if (!pressed) Fail("the taxi answer cannot be given");
  return true;
}

bool HumanPlayerDriver::HandleJail(Command* command) {
  auto* jail = static_cast<QMJailCommand*>(command);
  const int kind = jail->GetKind();
  // Visiting and entering are the two kinds that show a notice to the seat; other kinds need no
  // press and do not count as waiting.
  if (kind != kJailVisit && kind != kJailEnter) return true;
  const char* notice = kind == kJailVisit ? "justvisitingdialog" : "gotojaildialog";
  if (!IsShown(notice)) return false;
  if (!FirstSight(command)) return true;
  JailCommand scratch(controller_);
  scratch.SetKind(kind);
  ChoicePoll poll = FreshPoll();
  Asked("jail notice " + std::to_string(kind), {"no taxi"});
  policy_->Answer(scratch, poll);
  // As with a taxi offer, pressing the notice away is how the ride is declined.
  const bool pressed = scratch.GetTaxiTaken() ? ClickTaxi() : ClickWindow(notice);
  if (!pressed) Fail("the jail notice cannot be answered");
  return true;
}

// [Choices]

bool HumanPlayerDriver::HandleDistrictChoice(Command* command) {
  // The first sight, below, asks the policy and makes the pick. Later frames enter the branch just
  // here, which confirms what the pick has brought up.
  auto* choice = static_cast<QMDistrictChoiceCommand*>(command);
  if (!FirstSight(command)) {
    // A district with a hazard asks to confirm the removal's cost: the
    // choice stands.
    if (IsShown("Btn_Dialog_Yes")) return ClickWindow("Btn_Dialog_Yes");
    // A question dialog without a visible yes would leave the choice waiting with nothing to
    // press, so it is reported as a fault instead.
    if (TWindow* dialog = manager_->GetTopModal()->FindChild("generic_dialog", -1); dialog && dialog->IsShown()) {
      Fail("the question dialog is shown but not its yes");
    }
    // The mortgage view takes its accept once the district is marked.
    if (IsPressing(command) && !presses_.empty()) {
      // A failed click keeps the accept in the list for the next frame; it is shown only when the
      // view has taken the pick.
      if (!ClickWindow(presses_.front().c_str())) return false;
      presses_.erase(presses_.begin());
    }
    return true;
  }
  std::set<std::string> offered;
  // The board's pick is faked: its answer is the question's candidates.
  if (choice->GetCandidateMask() != 0) offered.insert(DistrictsAnswer(choice->GetCandidateMask()));
  // The mortgage view and the plain selector have different cancel buttons; either one makes
  // "cancel" a possible answer.
  if (IsShown("Btn_mortgage_cancel") || IsShown("select_district_cancel")) offered.insert("cancel");
  Asked("district choice " + std::to_string(choice->GetKind()), offered);
  DistrictChoiceCommand scratch(controller_, choice->GetCandidateMask(), choice->GetKind());
  ChoicePoll poll = FreshPoll();
  policy_->Answer(scratch, poll);
  const bool mortgage = choice->GetKind() == kChooseMortgageDistrict;
  // Claims the press state for this question even when nothing gets queued, so that presses left
  // from an earlier one are dropped.
  pressing_ = command->GetPostNumber();
  presses_.clear();
  if (scratch.GetTaxi()) {
    if (!ClickTaxi()) Fail("no taxi button for the district choice");
  } else if (scratch.GetCancelled()) {
    const std::string kind = std::to_string(choice->GetKind());
    if (ClickWindow(mortgage ? "Btn_mortgage_cancel" : "select_district_cancel")) {
      Did("cancel the district choice of kind " + kind);
    } else {
      Fail("the district choice of kind " + kind + " cannot be cancelled");
    }
  } else {
    // The board's picking is not on this screen: the click reaches the
    // presenter as the board's district selector reports it.
    for (int id : scratch.GetChosen()) {
      if (!choice->OnDistrictClicked(id)) Fail("district " + std::to_string(id) + " is refused");
      Did("pick district " + std::to_string(id) + " for kind " + std::to_string(choice->GetKind()));
    }
    // Queued and not pressed here: the branch for later frames sends it once the view shows its
    // accept.
    if (mortgage) presses_.push_back("Btn_mortgage_accept");
  }
  return true;
}

bool HumanPlayerDriver::HandleSpaceChoice(Command* command) {
  auto* choice = static_cast<QMSpaceChoiceCommand*>(command);
  if (!FirstSight(command)) return true;
  std::set<std::string> offered;
  // The candidates are a set of spaces split over two masks, so the question has candidates if
  // either mask is not zero.
  if (choice->GetCandidatesLow() != 0 || choice->GetCandidatesHigh() != 0) {
    offered.insert(SpacesAnswer(choice->GetCandidatesLow(), choice->GetCandidatesHigh()));
  }
  if (IsShown("select_district_cancel")) offered.insert("cancel");
  Asked("space choice", offered);
  SpaceChoiceCommand scratch(controller_, choice->GetCandidatesLow(), choice->GetCandidatesHigh(), choice->GetKind());
  ChoicePoll poll = FreshPoll();
  policy_->Answer(scratch, poll);
  if (scratch.GetCancelled()) {
    if (!ClickWindow("select_district_cancel")) Fail("the space choice cannot be cancelled");
    return true;
  }
  // Reported straight to the command as the board would report a click, since picking on the board
  // is not part of this screen.
  for (int position : scratch.GetChosen()) {
    choice->OnSpaceClicked(position);
    Did("pick space " + std::to_string(position));
  }
  return true;
}

// [Auction]

const AuctionRunner* HumanPlayerDriver::RunnerOf(const QMAuctionCommand* auction) const {
  // The auction's book and clock are kept by the runner of the computer policy, for human seats
  // too. Null when it has no runner for this auction, which callers test for.
  return controller_->GetComputerPolicy().FindAuction(*auction);
}

// The most the seat may bid. In a bankruptcy auction that is its cash, elsewhere its whole worth:
// with 300 in cash and a worth of 1200 the limits are 300 and 1200. Without a player it is 0.
int HumanPlayerDriver::LimitOf(const QMAuctionCommand* auction) const {
  const Player* player = SeatPlayer();
  if (player == nullptr) return 0;
  return auction->GetMode() == kAuctionBankruptcy ? player->GetMoney() : player->GetWorth();
}

// Covers three states: the opener's bid popup, the bidding itself and the winner's popup. It also
// notes in bidding_before_ whether the bidding was dealt with before the step, which AfterFrame
// reads.
bool HumanPlayerDriver::HandleAuction(QMAuctionCommand* auction) {
  Player* player = SeatPlayer();
  if (player == nullptr) return true;
  // Must come before the flags are read, because a newly seen auction resets opening_given_ and
  // bidding_before_.
  FollowAuction(*auction);
  const int state = auction->GetWaitState();
  const bool opener = auction->GetCurrentPlayer() == player;
  bidding_before_ = false;
  if (state == QMAuctionCommand::kWaitBidPopup && opener) {
    if (!IsShown("btn_start")) return false;
    // The popup may stay for some frames after the start was pressed. Without this the digits
    // would be typed a second time.
    if (opening_given_) return true;
    opening_given_ = true;
    const int opening = policy_->OpeningBid(*auction, *player);
    // A negative opening bid is the policy's way of giving the auction up.
    if (opening < 0) {
      if (!ClickWindow("btn_return")) Fail("the auction cannot be given up");
      return true;
    }
    // The digits stand for tens: an opening of 120 is typed as "12". One of 5 is typed as "0", and
    // the dialog is then expected to read 10, the least opening bid.
    for (char digit : TypedDigits(opening)) PressKey(static_cast<int8_t>(digit));
    Did("type " + TypedDigits(opening));
    AuctionDialogInterface* dialog = screen_->GetViews().auction;
    // Checked before the start is pressed, so that a mistyped amount is reported as such and does
    // not turn up later as a strange bid.
    if (dialog == nullptr || dialog->GetTypedAmount() != std::max(opening, 10)) {
      Fail("the typed opening bid reads " + std::to_string(dialog ? dialog->GetTypedAmount() : -1) + ", not " +
           std::to_string(opening));
      return true;
    }
    if (!ClickWindow("btn_start")) Fail("the opening bid cannot be started");
    return true;
  }
  if (state == QMAuctionCommand::kWaitWinPopup) {
    // Not counted as waiting when the button is missing, since closing the popup is no answer to a
    // question.
    if (IsShown("btn_auctionwin_ok")) ClickWindow("btn_auctionwin_ok");
    return true;
  }
  if (state != QMAuctionCommand::kWaitBidding) return true;
  const AuctionRunner* runner = RunnerOf(auction);
  if (runner == nullptr || !runner->bidding() || !player->IsActive()) return true;
  // The runner asks the seat first in the frame's step, at the price the
  // frame begins with, unless it leads: the policy is asked now, so that a
  // bid it places in this frame is pressed before it.
  bidding_before_ = true;
  const AuctionBook& book = runner->book();
  const int price = book.NextBid();
  // The policy is asked last. If the seat already leads or the price is over its limit, WantsToBid
  // is not called at all; a price equal to the limit is still allowed.
  if (book.highest_slot() != seat_ && price <= LimitOf(auction) &&
      policy_->WantsToBid(*auction, *player, price, LimitOf(auction))) {
    PressKey('q');
    Did("bid " + std::to_string(price) + " with the seat key");
  }
  return true;
}

// May be called as often as wanted: for the auction already followed it does nothing, so the
// policy is told of each opening once and its intents are not reset in mid-auction.
void HumanPlayerDriver::FollowAuction(const QMAuctionCommand& auction) {
  if (auction.GetPostNumber() == auction_) return;
  auction_ = auction.GetPostNumber();
  opening_given_ = false;
  bidding_before_ = false;
  // The runner opens the auction at its first step: the intents start
  // afresh (no draw).
  policy_->OnAuctionOpened(auction);
}

// Call once after each frame. It looks for a price that was put to the seat inside the step, when
// BeforeFrame had no chance to press the key, and reports a fault if the policy would have bid on
// it.
void HumanPlayerDriver::AfterFrame() {
  if (auction_ == kNoCommand) {
    // A computer opens its auction and starts the bidding in one frame:
    // the seat is asked in that frame's step already.
    for (Command* command : controller_->GetPendingCommands()) {
      const auto* opened = dynamic_cast<const QMAuctionCommand*>(command);
      if (opened != nullptr && command->GetPhase() == kPhaseUpdate) FollowAuction(*opened);
    }
  }
  if (auction_ == kNoCommand) return;
  auto* auction = dynamic_cast<QMAuctionCommand*>(FindPending(auction_));
  if (auction == nullptr) {
    auction_ = kNoCommand;
    return;
  }
  // A frame whose bidding ran before it was asked about before it.
  const bool asked_before = bidding_before_;
  // Cleared before the return, so that the note holds for this one frame only.
  bidding_before_ = false;
  if (asked_before) return;
  Player* player = SeatPlayer();
  const AuctionRunner* runner = RunnerOf(auction);
  if (runner == nullptr || !runner->bidding() || player == nullptr || !player->IsActive()) return;
  // The bidding began in this frame's step, which asked the seat at the
  // price after the opening bid unless the seat opened it (and leads); a
  // computer asked after the seat may have bid that price since.
  if (auction->GetCurrentPlayer() == player) return;
  const AuctionBook& book = runner->book();
  // With the silence at 0 a bid has just been made, so the price the seat was asked at is now the
  // highest bid. If the seat was asked at 110 and a computer then bid 110, NextBid() would already
  // be too high.
  const int asked = runner->silence_ms() == 0 ? book.highest_bid() : book.NextBid();
  if (asked > LimitOf(auction)) return;
  if (policy_->WantsToBid(*auction, *player, asked, LimitOf(auction))) {
    // The step is over and the key can no longer be pressed in time, so the wish to bid is
    // reported as a fault rather than pressed late at another price.
    Fail("the policy bids " + std::to_string(asked) + " on a price first seen this frame");
  }
}

// [Deal]

bool HumanPlayerDriver::HandleDeal(QMDealCommand* deal) {
  Player* player = SeatPlayer();
  GameModel* model = controller_->GetModel();
  if (player == nullptr || model == nullptr) return true;
  // A new deal starts with no step done; -1 stands for that. Otherwise it would be taken as
  // answered if the last one had stopped in the same state.
  if (deal->GetPostNumber() != deal_) {
    deal_ = deal->GetPostNumber();
    deal_step_ = -1;
    deal_answering_ = nullptr;
  }
  DealInterface* screen = screen_->GetViews().deal;
  const int state = deal->GetWaitState();
  const bool initiator = deal->GetCurrentPlayer() == player;
  // The controls of each side carry the side in their names. The seat presses those on the side
  // where the screen has placed it, which need not be the left.
  const char* side = screen != nullptr && screen->GetLeftPlayer() == player ? "_left" : "_right";
  const auto click = [this, side](const char* stem) {
    return ClickWindow((std::string(stem) + side).c_str());
  };
  if (state == QMDealCommand::kWaitPartner && initiator) {
    if (deal_step_ == QMDealCommand::kWaitPartner) return true;
    if (!IsShown("select_district_cancel")) return false;
    // Set once the control is shown and not before, so that the frames spent waiting for the
    // screen do not count as an answer.
    deal_step_ = QMDealCommand::kWaitPartner;
    // The candidates as the runner lists them: the active players after
    // the initiator, in seat order.
    std::vector<Player*> others;
    // Starts with the next seat and wraps round, leaving the initiator out: with four players and
    // seat 2 the order is 3, 0, 1. The policy's choice may depend on the order, so it must stay
    // the runner's.
    for (int i = 1; i < model->GetPlayerCount(); ++i) {
      Player* other = model->GetPlayer((player->GetIndex() + i) % model->GetPlayerCount());
      if (other->IsActive()) others.push_back(other);
    }
    Player* partner = nullptr;
    // Anything but a yes, or a yes without a partner, is treated as giving the deal up.
    if (policy_->ChooseDealPartner(*deal, *player, others, partner) != SeatAnswer::kYes || partner == nullptr) {
      if (!ClickWindow("select_district_cancel")) Fail("the deal's partner pick cannot be cancelled");
      return true;
    }
    auto* panel = dynamic_cast<TWindow*>(screen_->GetPlayerPanel(partner->GetIndex()));
    // The partner is picked by clicking that seat's player panel. This form of ClickWindow takes a
    // null button and makes no entry, hence the explicit Did below.
    if (!ClickWindow(panel != nullptr ? panel->FindChild("player_panel_bg_btn", -1) : nullptr)) {
      Fail("the panel of seat " + std::to_string(partner->GetIndex()) + " cannot be clicked");
      return true;
    }
    Did("pick the partner of seat " + std::to_string(partner->GetIndex()));
    return true;
  }
  if (state == QMDealCommand::kWaitOffer && initiator && deal->GetPartner() != nullptr) {
    if (deal_step_ == QMDealCommand::kWaitOffer) return true;
    // The cancel button on the seat's own side shows that the table is open for its offer, and is
    // also the way out if the policy composes none.
    if (screen == nullptr || !screen->IsOpen() || !IsShown((std::string("btn_cancel") + side).c_str())) {
      return false;
    }
    deal_step_ = QMDealCommand::kWaitOffer;
    DealOfferPair pair;
    if (policy_->ComposeOffer(*deal, *player, *deal->GetPartner(), pair) != SeatAnswer::kYes) {
      if (!click("btn_cancel")) Fail("the deal cannot be cancelled");
      return true;
    }
    // The items as the picker lays them on the table (sides as on screen).
    screen->SetOffers(pair);
    if (!click("btn_offer")) Fail("the offer cannot be sent");
    return true;
  }
  if (state == QMDealCommand::kWaitAnswer && deal->GetAnsweringSide() == player) {
    // An answer can be asked for more than once in a deal, in the same wait state. deal_answering_
    // keeps the side whose offer was last answered, so an offer from the other side counts as a
    // new question.
    if (deal_answering_ == deal->GetOfferingSide() && deal_step_ == QMDealCommand::kWaitAnswer) return true;
    if (screen == nullptr || !IsShown((std::string("btn_refuse") + side).c_str())) return false;
    deal_step_ = QMDealCommand::kWaitAnswer;
    deal_answering_ = deal->GetOfferingSide();
    // The table is read back from the screen, so the policy judges the offer that is displayed and
    // not the command's own record of it.
    DealOfferPair table;
    table.SetSides(screen->GetLeftOffer(), screen->GetRightOffer());
    table.First().SetPlayer(screen->GetLeftPlayer());
    table.Second().SetPlayer(screen->GetRightPlayer());
    const SeatAnswer answer = policy_->AcceptsOffer(*deal, *player, table);
    // Any answer other than a clear yes refuses the offer.
    if (!click(answer == SeatAnswer::kYes ? "btn_accept" : "btn_refuse")) Fail("the offer cannot be answered");
    return true;
  }
  // Closing the result is no question, so a button not yet shown does not count as waiting.
  if (state == QMDealCommand::kWaitResult && IsShown("btn_ok_result_deal")) {
    ClickWindow("btn_ok_result_deal");
  }
  return true;
}

// [Build]

namespace {

// The panel of each kind of build question.
BuildViewInterface* PanelOf(const GameViews& views, int kind) {
  // A normal and a free build share one panel. A null result, for an unknown kind or a view that
  // is not set, makes HandleBuild wait.
  switch (kind) {
    case kBuildNormal:
    case kBuildFree:
      return views.build_normal;
    case kBuildSpecial:
      return views.build_special;
    case kBuildHazardCard:
      return views.build_hazard;
    case kBuildPlanningPermission:
      return views.planning_permission;
    case kBuildEarthquake:
      return views.earthquake;
    default:
      return nullptr;
  }
}

}  // namespace

bool HumanPlayerDriver::HandleBuild(QMBuildPanelCommand* build) {
  BuildViewInterface* panel = PanelOf(screen_->GetViews(), build->GetKind());
  // Answered once the panel is open and listens.
  if (panel == nullptr || !panel->IsOpen() || panel->GetListener() == nullptr) return false;
  if (!FirstSight(build)) return true;
  // The panel's pieces are not drawn: the policy fills the cart and places
  // the piece as the simulator's seat does, and the panel reports the buy
  // (the cart was committed) or the cancel.
  ChoicePoll poll = FreshPoll();
  policy_->Answer(static_cast<BuildingChoiceCommand&>(*build), poll);
  // Read after the policy has answered: a cart still open was not committed and is cancelled, a
  // closed one was committed and is reported as bought. The listener must be told in both cases,
  // as no button is pressed here.
  if (build->IsOpen()) {
    panel->GetListener()->OnCancel();
    Did("cancel the build");
  } else {
    panel->GetListener()->OnBuy();
    Did("buy the build");
  }
  return true;
}
