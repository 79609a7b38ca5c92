#pragma once
// The game log read as a player reads it, beside the game it tells of.
//
// A reader who knows the board and the rules, but sees nothing of the game
// but its log, keeps his own books: each seat's cash (a debt drawn below 0,
// as the panels show it) and what it owes, its token's space, whether it
// sits in jail or has left the game, the owner of every district and its
// mortgage, and the cards each seat holds. He learns them from the lines'
// English words alone (the coloured names, the money texts), never from
// the formatter's tables. Watching the controller's every command step, the
// account compares his books with the model wherever the game rests
// between steps of a turn (each checkpoint, and the end): every difference
// is a change no line names, or a line that names what did not happen. A
// line he cannot read, a count that disagrees with its noun ("1 spaces"),
// a space a line says the token lands on that the lines put it nowhere
// near, and a landing on another's district whose rent no line pays,
// dodges or settles are faults as well. After each difference the books
// are taken from the model again, so that one fault is told once.
//
// A seat gone bankrupt hands what it still has to its creditor (the bank
// when none, or when he has left too): the lines name the money and the
// cards handed over; its districts go with the bankruptcy's line (or are
// sold at auction, each with its line). The bank takes a district back
// without its mortgage; a player takes it mortgaged as it is.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/presentation/qm_game_controller.h"
#include "game/rules/board_tables.h"

class GameModel;

class LogAccount : public CommandStepWatcher {
 public:
  // Watches the controller until destroyed (or Detach).
  explicit LogAccount(QMGameController& controller);
  ~LogAccount() override;
  void Detach();

  void OnStepping(const Command& command) override;
  void OnStepped(const Command& command) override;
  // The last comparison, once the game has stopped.
  void Finish();

  const std::vector<std::string>& Faults() const { return faults_; }
  size_t CommandsSeen() const { return commands_; }
  size_t LinesRead() const { return lines_; }
  size_t Comparisons() const { return comparisons_; }

 private:
  // What the reader knows of a seat and of the board.
  struct Seat {
    int32_t money = 0;
    int32_t claim = 0;
    int creditor = -1;
    int position = 0;
    bool jailed = false;
    bool active = true;
    std::array<int, 4> cards{};  // by card type
  };
  struct Books {
    std::vector<Seat> seats;
    std::array<int, kDistrictCount> owner{};
    std::array<bool, kDistrictCount> mortgaged{};
  };
  static Books FromModel(const GameModel& model);

  // The line with its names, districts and sums as tokens ("{P1}", "{B}"
  // for the bank, "{D4}", "{$1200}"), as the reader sees them.
  static std::string Tokens(const GameModel& model, const std::string& line);

  // A landing's rent that no line has settled yet.
  struct Pending {
    int seat = -1;
    int district = -1;
    int owner = -1;
  };
  struct Estate {
    int seat = -1;
    int creditor = -1;
  };

  void Follow(const GameModel& model);
  void Read(const GameModel& model, const std::string& line);
  void Compare(const GameModel& model, const char* where);
  void Fault(const std::string& what);
  void SettleEstates();

  // The reader's steps, one per kind of fact a line states.
  friend struct LogGrammar;
  void Pay(int payer, int payee, int32_t amount);
  void Owe(int debtor, int creditor, int32_t amount);
  void OweOfIt(int debtor, int creditor, int32_t amount);
  void Repay(int debtor, int creditor, int32_t amount);
  void Move(int seat, int steps);
  void Place(int seat, int position);
  void Jail(int seat);
  void Lands(int seat, int space_type, int position = -1);
  void Own(int district, int seat);
  void GiveCard(int giver, int taker, int type);
  void Bankrupt(int seat, int creditor);
  void Rent(int payer, int owner);
  // A count and its noun agree ("1 space", "2 spaces").
  void Counted(int count, const std::string& noun, const std::string& singular);
  int Seats() const { return static_cast<int>(books_.seats.size()); }
  bool IsSeat(int seat) const { return seat >= 0 && seat < Seats(); }

  QMGameController* controller_;
  const GameModel* model_ = nullptr;
  Books books_;
  int read_ = 0;
  Pending rent_due_;
  std::vector<Estate> estates_;
  // What happened since the last comparison, shown with a fault.
  std::vector<std::string> segment_;
  std::vector<std::string> faults_;
  size_t commands_ = 0;
  size_t lines_ = 0;
  size_t comparisons_ = 0;
  const Command* last_command_ = nullptr;
};
