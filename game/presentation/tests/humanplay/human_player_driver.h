#pragma once
// A player at the game screen for one human seat: before every frame it
// looks for the seat's open question among the controller's commands, asks
// a RandomChoicePolicy what the seat answers (once per question, on a
// scratch command of the same kind, so the live one keeps only what the
// screen writes) and gives that answer as a player would, with mouse and
// key events sent through the window manager at the centre of the shown
// button or window. It asks the policy about each auction bid the runner
// asks the seat for, before the frame (or after it, in the frame the
// bidding begins), so the policy draws exactly as it does in the
// simulator, where the runner asks it directly. With each question it
// answers on a window it notes the answers the screen offers there
// (GetQuestions), for the test to set beside the answers the rules leave
// the simulator's seat.
//
// Faked, for windows this branch does not have or that need the board: the
// board's picking (a chosen district or space reaches the presenter as the
// board's selector would report a click); the items of an offer on the deal
// screen (laid on the table as its item picker would lay them; the offer,
// accept, refuse, cancel and OK buttons and the partner's panel are
// clicked); the build panels (silent stand-ins: the policy fills the cart
// and places the piece as in the simulator, and the panel reports the buy
// or the cancel to the presenter). Where the recording display cannot read
// back the pixels a pop-up's entity button is hit on, that button's message
// goes to the game window as its click sends it.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/foundation/rect.h"
#include "game/presentation/tests/humanplay/seat_questions.h"

class AuctionRunner;
class Command;
class GameWindow;
class Player;
class QMAuctionCommand;
class QMDealCommand;
class QMBuildPanelCommand;
class QMGameController;
class RandomChoicePolicy;
class TWindow;
class TWindowManager;
class Button2D;

class HumanPlayerDriver {
 public:
  HumanPlayerDriver(TWindowManager* manager, GameWindow* screen, QMGameController* controller,
                    RandomChoicePolicy* policy, int seat);
  ~HumanPlayerDriver();

  // Answers what the seat is asked now; call before each frame.
  void BeforeFrame();
  // Tells the policy what the auction asked during the frame.
  void AfterFrame();
  // Questions another player at the screen answers (true: pass it over).
  void LeaveTo(std::function<bool(Command*)> other) { left_to_other_ = std::move(other); }

  // Why the driver could not go on (empty while it can).
  const std::string& GetFault() const { return fault_; }
  // What the driver did, one line per answer.
  const std::vector<std::string>& GetActions() const { return actions_; }
  // Frames in which the seat's question found no button to press yet.
  int GetWaitingFrames() const { return waiting_frames_; }
  // The questions the screen asked the seat (but the auction's and the
  // deal's), in order, each with the answers its windows offered as the
  // driver first saw them up: the shown and pressable answer controls, and
  // the taxi button on the seat's panel whatever the question (the board's
  // pick, which is faked, as the question's candidates).
  const std::vector<SeatQuestion>& GetQuestions() const { return questions_; }

 private:
  // [Input]
  // Mouse move, press and release at the point.
  void ClickAt(TPoint point);
  // The named window, shown, anywhere on the screen's modal; false when it
  // is not shown.
  bool ClickWindow(const char* name);
  bool ClickWindow(TWindow* window);
  bool IsShown(const char* name) const;
  TWindow* FindShown(const char* name) const;
  // A pop-up's entity button, when shown and listening.
  bool ClickButton(const Button2D* button);
  // Whether the button is shown, listening and not greyed.
  static bool IsPressable(const Button2D* button);
  // The seat's taxi button on its player panel.
  bool ClickTaxi();
  bool IsTaxiShown() const;
  bool ClickChance();
  void PressKey(int8_t key);

  // [Questions]
  // Notes the question the seat is shown with the answers offered, and the
  // taxi button when it is shown.
  void Asked(std::string about, std::set<std::string> answers);
  Player* SeatPlayer() const;
  bool IsSeatsQuestion(const Command* command) const;
  // True when the command was answered or needs no answer now.
  bool Handle(Command* command);
  bool HandleDice(Command* command);
  bool HandleAction(Command* command);
  bool HandleBuy(Command* command);
  bool HandleRent(Command* command);
  bool HandleJailChoice(Command* command);
  bool HandleTax(Command* command);
  bool HandleTaxi(Command* command);
  bool HandleJail(Command* command);
  bool HandleChance(Command* command);
  bool HandleDistrictChoice(Command* command);
  bool HandleSpaceChoice(Command* command);
  bool HandleAuction(QMAuctionCommand* auction);
  bool HandleDeal(QMDealCommand* deal);
  bool HandleBuild(QMBuildPanelCommand* build);
  // A plan once per question: false when the question was planned before.
  bool FirstSight(const Command* command);
  // Drops what is kept for questions no longer pending.
  void ForgetEndedQuestions();
  // The pending command posted with the number, or nullptr.
  Command* FindPending(uint64_t number) const;
  // Whether the command is the question whose presses are planned.
  bool IsPressing(const Command* command) const;
  void Did(const std::string& what);
  void Fail(const std::string& why);

  // [Auction]
  const AuctionRunner* RunnerOf(const QMAuctionCommand* auction) const;
  int LimitOf(const QMAuctionCommand* auction) const;
  // A new auction: what the seat saw of the last one is forgotten.
  void FollowAuction(const QMAuctionCommand& auction);

  TWindowManager* manager_;
  GameWindow* screen_;
  QMGameController* controller_;
  RandomChoicePolicy* policy_;
  int seat_;

  // Questions are told apart by their post numbers, not their addresses: a
  // question may end and the next take its memory within one frame, and a
  // question stays the same while the game posts more (a checkpoint as the
  // trade-unit wheel ends during the turn question). Each is asked of the
  // policy once.
  static constexpr uint64_t kNoCommand = ~uint64_t{0};
  // The questions answered.
  std::set<uint64_t> planned_;
  uint64_t frame_ = 0;
  // The last button pressed for the open question, pressed again when the
  // question stays open (a press the button did not take).
  std::string last_press_;
  uint64_t last_press_frame_ = 0;
  // The question whose answer is being pressed and what is left to press.
  uint64_t pressing_ = kNoCommand;
  std::vector<std::string> presses_;

  // The deal being followed and what its seat has answered.
  uint64_t deal_ = kNoCommand;
  int deal_step_ = -1;
  const Player* deal_answering_ = nullptr;

  // The auction being followed.
  uint64_t auction_ = kNoCommand;
  bool opening_given_ = false;
  // Whether the bidding ran before the frame (the seat was then asked
  // before it, as the runner asks it in the frame).
  bool bidding_before_ = false;

  std::function<bool(Command*)> left_to_other_;
  std::string fault_;
  std::vector<std::string> actions_;
  int waiting_frames_ = 0;
  std::vector<SeatQuestion> questions_;
};
