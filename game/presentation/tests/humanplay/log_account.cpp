/*
 * Keeps a second set of game books, updated between checks only from the sentences of the game
 * log, and reports where they disagree with the real model. The step callbacks lead to Follow,
 * which hands each unread history line to Read; the line is turned into tokens, matched against a
 * table of sentences, and the matching entry posts its facts to books_. At resting points and at
 * the end, Compare checks books_ against a fresh copy from FromModel and then adopts that copy.
 * Lines must be read in order, since rent_due_, estates_ and segment_ carry state from one line to
 * the next.
 */
#include "game/presentation/tests/humanplay/log_account.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <regex>
#include <utility>

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "game/base/shown_name.h"
#include "game/rules/card.h"
#include "game/rules/checkpoint_command.h"
#include "game/rules/district.h"
#include "game/rules/end_game_command.h"
#include "game/rules/game_command.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/DistrictData.pb.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Stands for the bank wherever a seat index is expected: as owner of an unowned district, as
// creditor when there is no debt, and as either side of a payment.
constexpr int kBankSeat = -1;
// Positions for spaces that sentences name in words, so that no {D} index is there to look the
// position up with.
constexpr int kJailSpace = 10;
constexpr int kGoSpace = 0;
constexpr int kFreeParkingSpace = 20;
constexpr int kGoToJailSpace = 30;
constexpr int kMiddletonSpace = 24;
constexpr int kDiamondHillsSpace = 39;
// Card types as a reader names them.
constexpr int kRentDodge = kCardRentDodge;
constexpr int kTaxi = kCardTaxi;
constexpr int kTaxDodge = kCardTaxDodge;
constexpr int kJailCard = kCardGetOutOfJail;

// The remainder of a negative number is negative in C++, so the board size is added before the
// second remainder. On a board of 40 spaces, going back three from 2 gives -1, then 39.
int Wrap(int position) { return ((position % kBoardSpaceCount) + kBoardSpaceCount) % kBoardSpaceCount; }

// Strips the markup so that a fault report shows the line as text. The order of the three tests
// matters: '<' switches copying off before it is copied, and '>' switches it on only after it has
// been skipped.
std::string Plain(const std::string& line) {
  std::string text;
  bool in_tag = false;
  for (char c : line) {
    if (c == '<') in_tag = true;
    if (!in_tag) text += c;
    if (c == '>') in_tag = false;
  }
  return text;
}

// "$1.25{" (millions) or "$500}" (thousands) at the start of text, in
// thousands; false when the text holds no sum there.
bool ReadMoney(const std::string& text, size_t* at, int32_t* thousands) {
  // Works on a copy of the position: *at and *thousands change only on success, so a caller can go
  // on from the old place after a false.
  size_t i = *at;
  if (i >= text.size() || text[i] != '$') return false;
  size_t end = i + 1;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
  // At least one digit or point must follow the dollar sign, and the unit mark must close the sum.
  // A bare "$500" is therefore left as ordinary text.
  if (end == i + 1 || end >= text.size() || (text[end] != '{' && text[end] != '}')) return false;
  // "$1.25{" gives 1.25 * 1000 = 1250, and "$500}" gives 500. Rounding keeps a product that falls
  // just under a whole number from losing one.
  const double number = std::strtod(text.substr(i + 1, end - i - 1).c_str(), nullptr);
  *thousands = static_cast<int32_t>(std::lround(text[end] == '{' ? number * 1000.0 : number));
  *at = end + 1;
  return true;
}

}  // namespace

// [Reading a line]

std::string LogAccount::Tokens(const GameModel& model, const std::string& line) {
  // Turns a stored line into the form the grammar matches: coloured names become {P0} or {D7},
  // sums become {$1250} and the bank becomes {B}. The patterns then need no player names, district
  // names or number formats.
  static const std::string kOpen = "<font color=\"";
  static const std::string kClose = "</font>";
  // Without a platform there is no string table, and district names then stay unrecognised instead
  // of failing here.
  TStringTable* strings = TPlatform::Instance() ? TPlatform::Instance()->GetStringTable() : nullptr;
  std::string out;
  size_t i = 0;
  while (i < line.size()) {
    if (line.compare(i, kOpen.size(), kOpen) == 0) {
      const size_t tag_end = line.find('>', i);
      const size_t close = tag_end == std::string::npos ? std::string::npos : line.find(kClose, tag_end);
      // A font tag that is never closed cannot be read as a name, so the rest of the line is
      // copied as it stands and the loop ends.
      if (close == std::string::npos) {
        out += line.substr(i);
        break;
      }
      const std::string inner = line.substr(tag_end + 1, close - tag_end - 1);
      std::string token;
      // Starts after the minus sign, as ReadMoney expects the dollar sign first. "-$500}" becomes
      // {$-500}, but only if the sum fills the whole tag.
      size_t at = 1;
      int32_t sum = 0;
      if (inner.size() > 1 && inner[0] == '-' && ReadMoney(inner, &at, &sum) && at == inner.size()) {
        token = "{$-" + std::to_string(sum) + "}";
      }
      // The lowest seat whose shown name equals the text wins, and a seat is preferred to a
      // district of the same name, because each loop stops once token is filled.
      for (int seat = 0; token.empty() && seat < model.GetPlayerCount(); ++seat) {
        if (inner == ShownName(*model.GetPlayer(seat)).CStr()) token = "{P" + std::to_string(seat) + "}";
      }
      for (int id = 0; token.empty() && strings != nullptr && id < kDistrictCount; ++id) {
        if (inner == strings->GetString(model.GetDistrictById(id)->GetNameKey().c_str()).CStr()) {
          token = "{D" + std::to_string(id) + "}";
        }
      }
      // Coloured text that is no sum, seat or district is kept in angle brackets. A {T} can still
      // match it, while {P} and {D} cannot.
      out += token.empty() ? "<" + inner + ">" : token;
      i = close + kClose.size();
      continue;
    }
    int32_t sum = 0;
    size_t at = i;
    if (ReadMoney(line, &at, &sum)) {
      out += "{$" + std::to_string(sum) + "}";
      i = at;
      continue;
    }
    // Both spellings are eight characters long, which is also the distance skipped. The words are
    // replaced anywhere outside a font tag.
    if (line.compare(i, 8, "the Bank") == 0 || line.compare(i, 8, "The Bank") == 0) {
      out += "{B}";
      i += 8;
      continue;
    }
    out += line[i++];
  }
  return out;
}

// [The reader's grammar]

// The sentences of the log as the English strings write them, with the
// facts each states. "{P}" a seat, "{B}" the bank, "{X}" either, "{D}" a
// district, "{$}" a sum, "{N}" a number, "{T}" any words; the rest is a
// regular expression.
struct LogGrammar {
  using Facts = std::function<void(LogAccount&, const std::vector<std::string>&)>;
  // A null facts means that the sentence is known but changes nothing in the books; Read accepts
  // it and moves on.
  struct Sentence {
    std::regex pattern;
    Facts facts;
  };

  // Takes what an {X} captured, "B" or "P3", and skips the letter to get 3. A {P} captures the
  // bare digit and goes through Int instead.
  static int SeatOf(const std::string& token) { return token == "B" ? kBankSeat : std::atoi(token.c_str() + 1); }
  static int Int(const std::string& text) { return std::atoi(text.c_str()); }
  // An unknown name gives -1, which GiveCard reports as a fault instead of using it as an index.
  static int CardOf(const std::string& name) {
    if (name == "Rent Dodge") return kRentDodge;
    if (name == "Taxi") return kTaxi;
    if (name == "Tax Dodge") return kTaxDodge;
    if (name == "Get Out of Jail") return kJailCard;
    return -1;
  }

  // Replaces each three-character placeholder with its pattern and copies everything else
  // unchanged. The copied text is still a regular expression, so a literal full stop or bracket in
  // the table must be escaped.
  static std::regex Compile(const std::string& sentence) {
    std::string pattern;
    for (size_t i = 0; i < sentence.size(); ++i) {
      if (sentence[i] == '{' && i + 2 < sentence.size() && sentence[i + 2] == '}') {
        switch (sentence[i + 1]) {
          case 'P':
            pattern += "\\{P(\\d)\\}";
            break;
          case 'X':
            pattern += "\\{(P\\d|B)\\}";
            break;
          case 'D':
            pattern += "\\{D(\\d+)\\}";
            break;
          case 'B':
            pattern += "\\{B\\}";
            break;
          case '$':
            pattern += "\\{\\$(-?\\d+)\\}";
            break;
          case 'N':
            pattern += "(\\d+)";
            break;
          default:
            pattern += "(.+)";
            break;
        }
        i += 2;
      } else {
        pattern += sentence[i];
      }
    }
    return std::regex(pattern);
  }

  // The table is compiled on first use and then shared by all readers, so the patterns are not
  // built again for each line.
  static const std::vector<Sentence>& Sentences() {
    static const std::vector<Sentence> sentences = Make();
    return sentences;
  }

  static std::vector<Sentence> Make() {
    using A = LogAccount;
    using V = std::vector<std::string>;
    // Each lambda gets the captured groups in order, counted from 0. {B} and (?:...) capture
    // nothing and take no index, but plain brackets such as (units?) do. In "{P} builds {N}
    // (?:residential|industrial) (units?) on {D} for {$}" the sum is therefore v[4]. Adding or
    // removing a group shifts every later index in that sentence.
    std::vector<std::pair<const char*, Facts>> table = {
        // Turns, and what changes nothing.
        {"It is {P}'s turn\\.", nullptr},
        {"{P} starts the turn in jail\\.", nullptr},
        {"{P} ends the turn\\.", nullptr},
        {"{P} draws a Chance card: {T}", nullptr},
        {"{P} passes Go\\.", nullptr},
        {"{P} cannot build anything\\.", nullptr},
        {"{P}'s card has no effect\\.", nullptr},
        {"{P} owns no industry and pays nothing\\.", nullptr},
        {"{P} sends {D} to auction, opening at {$}\\.", nullptr},
        {"{P} offers a deal to {P}\\.", nullptr},
        {"{P} makes {P} a counter-offer\\.", nullptr},
        {"{P} refuses the deal from {P}\\.", nullptr},
        {"{P} accepts the deal from {P}\\.", nullptr},
        {"{P} and {P} make no deal: too many counter-offers\\.", nullptr},
        {"{P} is out of debt\\.", nullptr},
        {"{P} lays a railroad on {D}\\.", nullptr},
        {"{P} places a (bonus building|hazard) on {D}\\.", nullptr},
        {"{P} puts a {T} on {D} after the earthquake\\.", nullptr},
        {"An earthquake shakes the {T} off {D} of {P} for {P}\\.", nullptr},
        // Where the tokens go.
        {"{P} rolls {N}\\.", [](A& a, const V& v) { a.Move(Int(v[0]), Int(v[1])); }},
        {"{P} rolls a double {N} \\({N} in all\\) and rolls again\\.",
         [](A& a, const V& v) { a.Move(Int(v[0]), Int(v[2])); }},
        {"{P} rolls a third double\\.", nullptr},
        {"{P} rolls a double {N} and leaves jail\\.",
         [](A& a, const V& v) {
           a.books_.seats[Int(v[0])].jailed = false;
           // The line names the value of one die, so a double 4 moves the token eight spaces.
           a.Move(Int(v[0]), 2 * Int(v[1]));
         }},
        {"{P} rolls no double and stays in jail\\.", nullptr},
        {"{P} rolls {N}, no double on the third try\\.", [](A& a, const V& v) { a.Move(Int(v[0]), Int(v[1])); }},
        {"{P} takes a taxi {N} (spaces?) (forward|backward)\\.",
         [](A& a, const V& v) {
           a.Counted(Int(v[1]), v[2], "space");
           a.GiveCard(Int(v[0]), kBankSeat, kTaxi);
           // The taxi is the way to leave a district without paying. The debt must be cleared
           // before Move, or Place would report the rent as unsettled.
           a.rent_due_ = {};
           a.Move(Int(v[0]), v[3] == "backward" ? -Int(v[1]) : Int(v[1]));
         }},
        {"{P} rides the railroad to {D}\\.",
         [](A& a, const V& v) { a.Place(Int(v[0]), kDistrictTable[Int(v[1])].position); }},
        {"{P} goes back three spaces\\.", [](A& a, const V& v) { a.Move(Int(v[0]), -3); }},
        {"{P} advances to Go\\.", [](A& a, const V& v) { a.Place(Int(v[0]), kGoSpace); }},
        {"{P} advances to Free Parking\\.", [](A& a, const V& v) { a.Place(Int(v[0]), kFreeParkingSpace); }},
        {"{P} advances to Middleton\\.", [](A& a, const V& v) { a.Place(Int(v[0]), kMiddletonSpace); }},
        {"{P} advances to Diamond Hills\\.", [](A& a, const V& v) { a.Place(Int(v[0]), kDiamondHillsSpace); }},
        {"{P} goes to jail\\.", [](A& a, const V& v) { a.Jail(Int(v[0])); }},
        {"{P} uses a get-out-of-jail card\\.",
         [](A& a, const V& v) {
           // The used card goes back to the bank, so the seat's count drops and no other seat's
           // count rises.
           a.GiveCard(Int(v[0]), kBankSeat, kJailCard);
           a.books_.seats[Int(v[0])].jailed = false;
         }},
        // Where the tokens stop.
        {"{P} lands on {D}\\.",
         [](A& a, const V& v) { a.Lands(Int(v[0]), kSpaceDistrict, kDistrictTable[Int(v[1])].position); }},
        {"{P} lands on Planning Permission\\.", [](A& a, const V& v) { a.Lands(Int(v[0]), kSpacePlanningPermission); }},
        {"{P} lands on Chance\\.", [](A& a, const V& v) { a.Lands(Int(v[0]), kSpaceChance); }},
        {"{P} lands on Go to Jail\\.", [](A& a, const V& v) { a.Lands(Int(v[0]), kSpaceGoToJail, kGoToJailSpace); }},
        {"{P} lands on Auction\\.", [](A& a, const V& v) { a.Lands(Int(v[0]), kSpaceAuction); }},
        {"{P} lands on Go\\.", [](A& a, const V& v) { a.Lands(Int(v[0]), kSpaceGo, kGoSpace); }},
        {"{P} lands on Industry Tax\\.", [](A& a, const V& v) { a.Lands(Int(v[0]), kSpaceIndustryTax); }},
        {"{P} is just visiting the jail\\.", [](A& a, const V& v) { a.Lands(Int(v[0]), kSpaceJail, kJailSpace); }},
        {"{P} rests on Free Parking\\.",
         [](A& a, const V& v) { a.Lands(Int(v[0]), kSpaceFreeParking, kFreeParkingSpace); }},
        {"{P} lands on {D}, mortgaged by {P}: no rent\\.",
         [](A& a, const V& v) {
           a.Lands(Int(v[0]), kSpaceDistrict, kDistrictTable[Int(v[1])].position);
           // The line is checked against the books, which should know of the mortgage from an
           // earlier line or from the last comparison.
           if (!a.books_.mortgaged[Int(v[1])]) a.Fault("the line says the district is mortgaged");
           a.rent_due_ = {};
         }},
        // Money.
        {"{P} collects a wage of {$}\\.",
         [](A& a, const V& v) { a.Pay(kBankSeat, Int(v[0]), Int(v[1])); }},
        {"{P} buys {D} for {$}\\.",
         [](A& a, const V& v) {
           a.Pay(Int(v[0]), kBankSeat, Int(v[2]));
           a.Own(Int(v[1]), Int(v[0]));
         }},
        {"{P} wins {D} at auction for {$}\\.",
         [](A& a, const V& v) {
           a.Pay(Int(v[0]), kBankSeat, Int(v[2]));
           a.Own(Int(v[1]), Int(v[0]));
         }},
        {"{P} pays {$} rent to {P}\\.",
         [](A& a, const V& v) {
           a.Pay(Int(v[0]), Int(v[2]), Int(v[1]));
           a.Rent(Int(v[0]), Int(v[2]));
         }},
        {"{P} dodges {$} of rent owed to {P}\\.",
         [](A& a, const V& v) {
           a.GiveCard(Int(v[0]), kBankSeat, kRentDodge);
           // No money moves, but the rent counts as settled, so the next move or comparison does
           // not report it.
           a.Rent(Int(v[0]), Int(v[2]));
         }},
        {"{P} settles the rent of {$} owed to {X} on {D} in the deal\\.",
         [](A& a, const V& v) { a.Rent(Int(v[0]), SeatOf(v[2])); }},
        {"{P} pays {$} industry tax\\.", [](A& a, const V& v) { a.Pay(Int(v[0]), kBankSeat, Int(v[1])); }},
        {"{P} dodges the industry tax with a card\\.",
         [](A& a, const V& v) { a.GiveCard(Int(v[0]), kBankSeat, kTaxDodge); }},
        {"{P} pays {$} bail and leaves jail\\.",
         [](A& a, const V& v) {
           a.Pay(Int(v[0]), kBankSeat, Int(v[1]));
           a.books_.seats[Int(v[0])].jailed = false;
         }},
        {"{P} mortgages {D} for {$}\\.",
         [](A& a, const V& v) {
           a.Pay(kBankSeat, Int(v[0]), Int(v[2]));
           a.books_.mortgaged[Int(v[1])] = true;
         }},
        {"{P} pays off the mortgage on {D} for {$}\\.",
         [](A& a, const V& v) {
           a.Pay(Int(v[0]), kBankSeat, Int(v[2]));
           a.books_.mortgaged[Int(v[1])] = false;
         }},
        {"{P} builds {N} (?:residential|industrial) (units?) on {D} for {$}\\.",
         [](A& a, const V& v) {
           // Checks only the wording of the count. The books hold no units, so a wrong number of
           // units shows up only through the price paid.
           a.Counted(Int(v[1]), v[2], "unit");
           a.Pay(Int(v[0]), kBankSeat, Int(v[4]));
         }},
        {"{P} builds {N} (?:residential|industrial) (units?) on {D} for free\\.",
         [](A& a, const V& v) { a.Counted(Int(v[1]), v[2], "unit"); }},
        {"{P} builds a {T} on {D} for {$}\\.", [](A& a, const V& v) { a.Pay(Int(v[0]), kBankSeat, Int(v[3])); }},
        {"{P} removes the {T} from {D} for {$}\\.", [](A& a, const V& v) { a.Pay(Int(v[0]), kBankSeat, Int(v[3])); }},
        {"{X} pays a congestion charge of {$} to {X}\\.",
         [](A& a, const V& v) { a.Pay(SeatOf(v[0]), SeatOf(v[2]), Int(v[1])); }},
        {"{X} collects {$} of easy money from {X}\\.",
         [](A& a, const V& v) { a.Pay(SeatOf(v[2]), SeatOf(v[0]), Int(v[1])); }},
        {"{X} receives {$} from {X}\\.", [](A& a, const V& v) { a.Pay(SeatOf(v[2]), SeatOf(v[0]), Int(v[1])); }},
        {"{X} pays {$} to clean the graffiti\\.", [](A& a, const V& v) { a.Pay(SeatOf(v[0]), kBankSeat, Int(v[1])); }},
        {"{X} pays {X} {$} for the repossession\\.",
         [](A& a, const V& v) { a.Pay(SeatOf(v[0]), SeatOf(v[1]), Int(v[2])); }},
        {"{X} pays {$} for toxic waste\\.", [](A& a, const V& v) { a.Pay(SeatOf(v[0]), kBankSeat, Int(v[1])); }},
        {"{X} pays {$} to {X}\\.", [](A& a, const V& v) { a.Pay(SeatOf(v[0]), SeatOf(v[2]), Int(v[1])); }},
        {"{P} owes {X} {$} more and must raise it\\.",
         [](A& a, const V& v) { a.Owe(Int(v[0]), SeatOf(v[1]), Int(v[2])); }},
        {"{P} pays only part of it and owes {X} {$}\\.",
         [](A& a, const V& v) { a.OweOfIt(Int(v[0]), SeatOf(v[1]), Int(v[2])); }},
        {"{P} pays {X} {$} of the debt\\.", [](A& a, const V& v) { a.Repay(Int(v[0]), SeatOf(v[1]), Int(v[2])); }},
        {"{P} hands the last {$} to {X}\\.", [](A& a, const V& v) { a.Pay(Int(v[0]), SeatOf(v[2]), Int(v[1])); }},
        // Districts and cards.
        {"{P} inherits {D}\\.", [](A& a, const V& v) { a.Own(Int(v[1]), Int(v[0])); }},
        {"{P} steals {D} from {P}\\.", [](A& a, const V& v) { a.Own(Int(v[1]), Int(v[0])); }},
        {"{P} gives {D} back to {B}\\.", [](A& a, const V& v) { a.Own(Int(v[1]), kBankSeat); }},
        {"{P} gives {P} {D} in the deal\\.", [](A& a, const V& v) { a.Own(Int(v[2]), Int(v[1])); }},
        {"{P} pays {P} {$} in the deal\\.", [](A& a, const V& v) { a.Pay(Int(v[0]), Int(v[1]), Int(v[2])); }},
        {"{P} gives {P} a {T} card in the deal\\.",
         [](A& a, const V& v) { a.GiveCard(Int(v[0]), Int(v[1]), CardOf(v[2])); }},
        {"{P} hands a {T} card to {X}\\.", [](A& a, const V& v) { a.GiveCard(Int(v[0]), SeatOf(v[2]), CardOf(v[1])); }},
        {"{P} keeps a {T} card\\.", [](A& a, const V& v) { a.GiveCard(kBankSeat, Int(v[0]), CardOf(v[1])); }},
        {"{P} receives a Rent Dodge card from {X}\\.",
         [](A& a, const V& v) {
           // Giving and taking by the same seat would cancel out in the card counts, so Compare
           // could not notice it; it has to be caught here.
           if (SeatOf(v[1]) == Int(v[0])) a.Fault("a card handed to its own holder");
           a.GiveCard(SeatOf(v[1]), Int(v[0]), kRentDodge);
         }},
        // Leaving the game.
        {"{P} resigns\\.", [](A& a, const V& v) { a.Bankrupt(Int(v[0]), kBankSeat); }},
        {"{P} goes bankrupt to {X}\\.", [](A& a, const V& v) { a.Bankrupt(Int(v[0]), SeatOf(v[1])); }},
    };
    std::vector<Sentence> sentences;
    for (auto& [text, facts] : table) sentences.push_back({Compile(text), std::move(facts)});
    return sentences;
  }
};

// [Watching]

LogAccount::LogAccount(QMGameController& controller) : controller_(&controller) { controller.SetStepWatcher(this); }

// Unregisters from the controller, so the controller must still exist at this point unless Detach
// was called earlier.
LogAccount::~LogAccount() { Detach(); }

// Clearing controller_ makes a second call do nothing, so an explicit Detach followed by the
// destructor is fine.
void LogAccount::Detach() {
  if (controller_ != nullptr) controller_->SetStepWatcher(nullptr);
  controller_ = nullptr;
}

// Brings the books up to date with the stored history; read_ is the index of the first unread
// entry. Another model, or a history shorter than what was read, starts the books afresh from the
// model without reading its lines. Earlier faults are kept.
void LogAccount::Follow(const GameModel& model) {
  const int stored = model.GetData()->history_entry_size();
  if (&model != model_ || stored < read_) {
    // A new or resumed game: its stored lines tell of what came before.
    model_ = &model;
    books_ = FromModel(model);
    read_ = stored;
    rent_due_ = {};
    estates_.clear();
    segment_.clear();
    return;
  }
  for (; read_ < stored; ++read_) Read(model, model.GetData()->history_entry(read_));
}

// Lines already in the history are read first, so that they count in a comparison made before this
// command takes its step.
void LogAccount::OnStepping(const Command& command) {
  const auto* game_command = dynamic_cast<const GameCommand*>(&command);
  const GameModel* model = game_command != nullptr ? game_command->GetModel() : nullptr;
  if (model == nullptr) return;
  Follow(*model);
  if (command.GetPhase() == kPhaseNew) {
    ++commands_;
    // A new command may take the memory of the one before it.
    last_command_ = nullptr;
  }
  // Where a turn rests: every earlier command is done and no other waits.
  const bool rests = dynamic_cast<const CheckpointCommand*>(&command) != nullptr ||
                     dynamic_cast<const EndGameCommand*>(&command) != nullptr;
  if (rests && command.GetPhase() == kPhaseNew && controller_ != nullptr &&
      controller_->GetPendingCommands().size() == 1) {
    Compare(*model, command.ToString().c_str());
  }
}

// The command's name is put into segment_ before Follow adds the lines, so a fault report shows
// each command above what it wrote. A command that takes several steps is named once, as long as
// no other comes between.
void LogAccount::OnStepped(const Command& command) {
  const auto* game_command = dynamic_cast<const GameCommand*>(&command);
  const GameModel* model = game_command != nullptr ? game_command->GetModel() : nullptr;
  if (model == nullptr) return;
  // The command's name once, after its Apply (its arguments are those it
  // applied), and the lines its step wrote.
  if (&command != last_command_) {
    last_command_ = &command;
    segment_.push_back("  command " + command.ToString());
  }
  Follow(*model);
}

// Reads what is left and compares once more. It uses the model last followed, which must still
// exist; if none was ever followed there is nothing to check.
void LogAccount::Finish() {
  if (model_ == nullptr) return;
  Follow(*model_);
  Compare(*model_, "the end");
}

// Copies from the model just what the log can account for. It serves both as the starting point of
// the books and as the truth in Compare, so a new field in Books must be filled here.
LogAccount::Books LogAccount::FromModel(const GameModel& model) {
  Books books;
  for (int seat = 0; seat < model.GetPlayerCount(); ++seat) {
    const Player& player = *model.GetPlayer(seat);
    const PlayerData& data = *player.GetData();
    Seat s;
    s.money = player.GetMoney();
    s.claim = std::max(data.creditor_claim(), 0);
    // Without a claim the creditor is set to the bank, the same value Repay leaves once a debt is
    // cleared.
    s.creditor = s.claim > 0 ? data.creditor_id() : kBankSeat;
    s.position = static_cast<int>(data.board_position());
    s.jailed = data.in_jail();
    s.active = player.IsActive();
    for (const Card* card : player.GetCards()) {
      // Seats count cards in four slots indexed by type; other types are left out because they
      // have no slot.
      if (card->GetType() >= 0 && card->GetType() < 4) ++s.cards[static_cast<size_t>(card->GetType())];
    }
    books.seats.push_back(s);
  }
  for (int id = 0; id < kDistrictCount; ++id) {
    const District* district = model.GetDistrictById(id);
    books.owner[id] = district->GetOwner() != nullptr ? district->GetOwner()->GetIndex() : kBankSeat;
    books.mortgaged[id] = district->GetData()->mortgage_value() > 0;
  }
  return books;
}

void LogAccount::Read(const GameModel& model, const std::string& line) {
  ++lines_;
  segment_.push_back("  line " + Plain(line));
  const std::string tokens = Tokens(model, line);
  std::smatch match;
  // The first sentence that matches the whole line wins and the search stops, so if two patterns
  // can match one line, their order in the table decides.
  for (const LogGrammar::Sentence& sentence : LogGrammar::Sentences()) {
    if (!std::regex_match(tokens, match, sentence.pattern)) continue;
    std::vector<std::string> parts;
    // Group 0 is the whole match, so the parts begin at group 1, which becomes v[0] in the
    // lambdas.
    for (size_t i = 1; i < match.size(); ++i) parts.push_back(match[i].str());
    if (sentence.facts) sentence.facts(*this, parts);
    return;
  }
  Fault("a line the reader cannot read: " + tokens);
}

// Adds everything noted since the last comparison, which shows the commands and lines that led to
// the fault. Reading goes on afterwards.
void LogAccount::Fault(const std::string& what) {
  std::string text = what + "\n";
  for (const std::string& entry : segment_) text += entry + "\n";
  faults_.push_back(text);
}

// [The reader's steps]

void LogAccount::Pay(int payer, int payee, int32_t amount) {
  // The bank has no account, so a payment to or from it changes one seat only. Cash may fall below
  // zero here.
  if (IsSeat(payer)) books_.seats[payer].money -= amount;
  if (IsSeat(payee)) books_.seats[payee].money += amount;
}

void LogAccount::Owe(int debtor, int creditor, int32_t amount) {
  if (!IsSeat(debtor)) return;
  Seat& seat = books_.seats[debtor];
  // The whole sum leaves the debtor's cash at once, while the creditor gets nothing until Repay. A
  // seat with 100 that owes 300 more stands at -200 with a claim of 300.
  seat.money -= amount;
  seat.claim += amount;
  seat.creditor = creditor;
}

// Of a sum a line has named in full, the payee still waits for part.
void LogAccount::OweOfIt(int debtor, int creditor, int32_t amount) {
  // An earlier line has already moved the full sum, so only the creditor is corrected. For a rent
  // of 500 with 200 owed, the debtor stays 500 down, the creditor keeps 300, and the claim becomes
  // 200.
  if (IsSeat(creditor)) books_.seats[creditor].money -= amount;
  if (!IsSeat(debtor)) return;
  books_.seats[debtor].claim += amount;
  books_.seats[debtor].creditor = creditor;
}

void LogAccount::Repay(int debtor, int creditor, int32_t amount) {
  if (IsSeat(debtor)) {
    Seat& seat = books_.seats[debtor];
    // The debtor's cash is left alone, because it was charged when the debt arose; taking it again
    // here would count the debt twice.
    seat.claim -= amount;
    if (seat.claim <= 0) seat.creditor = kBankSeat;
  }
  if (IsSeat(creditor)) books_.seats[creditor].money += amount;
}

void LogAccount::Move(int seat, int steps) {
  if (!IsSeat(seat)) return;
  // No wage is added when the token passes Go, since a line of its own states the wage.
  Place(seat, books_.seats[seat].position + steps);
}

// A move that ends: a district of another seat's, not mortgaged, asks for
// its rent, which a line must then settle (or the token leaves by taxi).
void LogAccount::Place(int seat, int position) {
  if (!IsSeat(seat)) return;
  // Tested before the token moves: the same seat must not leave while its last rent is open. The
  // reset after the fault keeps Compare from reporting it a second time.
  if (rent_due_.seat == seat) {
    Fault("P" + std::to_string(seat) + " moves on from district " + std::to_string(rent_due_.district) +
          " with its rent to P" + std::to_string(rent_due_.owner) + " unsettled");
    rent_due_ = {};
  }
  books_.seats[seat].position = Wrap(position);
  for (int id = 0; id < kDistrictCount; ++id) {
    if (kDistrictTable[id].position != books_.seats[seat].position) continue;
    const int owner = books_.owner[id];
    // Rent is expected only from another seat that is still in the game and whose district is not
    // mortgaged. The test uses the books as they stand when the token arrives.
    if (IsSeat(owner) && owner != seat && books_.seats[owner].active && !books_.mortgaged[id]) {
      rent_due_ = {seat, id, owner};
    }
  }
}

void LogAccount::Jail(int seat) {
  if (!IsSeat(seat)) return;
  // Set directly and not through Place, so going to jail neither reports an open rent nor asks for
  // one. A rent still open is found by the next comparison.
  books_.seats[seat].position = kJailSpace;
  books_.seats[seat].jailed = true;
}

void LogAccount::Lands(int seat, int space_type, int position) {
  if (!IsSeat(seat) || model_ == nullptr) return;
  const int at = books_.seats[seat].position;
  // A negative position means that the sentence does not tell which space it was, so only the type
  // of the space is checked.
  if ((position >= 0 && at != position) || model_->GetSpaceType(at) != space_type) {
    Fault("P" + std::to_string(seat) + " lands on a space of type " + std::to_string(space_type) +
          (position >= 0 ? " at " + std::to_string(position) : std::string()) + ", but the lines put the token on " +
          std::to_string(at));
    // Takes the position the line states, so that one wrong move is not reported again at every
    // later landing.
    if (position >= 0) books_.seats[seat].position = position;
  }
}

// The bank takes a district back clear of its mortgage; a player takes it
// as it is.
void LogAccount::Own(int district, int seat) {
  if (district < 0 || district >= kDistrictCount) return;
  books_.owner[district] = seat;
  if (seat == kBankSeat) books_.mortgaged[district] = false;
}

void LogAccount::GiveCard(int giver, int taker, int type) {
  if (type < 0 || type >= 4) {
    Fault("a card the reader does not know");
    return;
  }
  // The count may go below zero when a seat gives a card the books do not show; Compare then
  // reports the difference.
  if (IsSeat(giver)) --books_.seats[giver].cards[type];
  if (IsSeat(taker)) ++books_.seats[taker].cards[type];
}

void LogAccount::Bankrupt(int seat, int creditor) {
  if (!IsSeat(seat)) return;
  books_.seats[seat].active = false;
  // The holdings stay with the seat for now, as later lines may still hand over single districts
  // or cards. SettleEstates deals with the rest.
  estates_.push_back({seat, creditor});
}

void LogAccount::Counted(int count, const std::string& noun, const std::string& singular) {
  // Accepts "1 space" and "2 spaces", and faults "1 spaces" and "2 space".
  if ((count == 1) != (noun == singular)) Fault(std::to_string(count) + " " + noun);
}

void LogAccount::Rent(int payer, int owner) {
  // Both seats must match, so a rent paid to someone else leaves the expected one open.
  if (rent_due_.seat == payer && rent_due_.owner == owner) rent_due_ = {};
}

// What a bankrupt still holds goes to the creditor still in the game, or
// to the bank: his districts, his cards.
void LogAccount::SettleEstates() {
  for (const Estate& estate : estates_) {
    // Estates are settled in the order of the bankruptcies, but against who is active now. If the
    // creditor has gone bankrupt as well by this time, the districts and cards go to the bank.
    const int to = IsSeat(estate.creditor) && books_.seats[estate.creditor].active ? estate.creditor : kBankSeat;
    for (int id = 0; id < kDistrictCount; ++id) {
      if (books_.owner[id] == estate.seat) Own(id, to);
    }
    for (int type = 0; type < 4; ++type) {
      const int held = books_.seats[estate.seat].cards[type];
      books_.seats[estate.seat].cards[type] = 0;
      if (IsSeat(to)) books_.seats[to].cards[type] += held;
    }
  }
  estates_.clear();
}

void LogAccount::Compare(const GameModel& model, const char* where) {
  ++comparisons_;
  // A rent still open at a resting point was never mentioned by any line. This is checked before
  // segment_ is cleared, so the report contains the landing.
  if (rent_due_.seat >= 0) {
    Fault("P" + std::to_string(rent_due_.seat) + " lands on district " + std::to_string(rent_due_.district) +
          " of P" + std::to_string(rent_due_.owner) + ": no line pays, dodges or settles its rent");
    rent_due_ = {};
  }
  // Must come before the books are compared, or the districts and cards of a bankrupt would still
  // stand under his seat.
  SettleEstates();
  const Books truth = FromModel(model);
  std::string differences;
  const auto differ = [&differences](const std::string& what, long read, long real) {
    if (read != real) {
      differences += "  " + what + ": the log says " + std::to_string(read) + ", the game " + std::to_string(real) + "\n";
    }
  };
  for (int seat = 0; seat < Seats() && seat < static_cast<int>(truth.seats.size()); ++seat) {
    const Seat& read = books_.seats[seat];
    const Seat& real = truth.seats[seat];
    const std::string who = "P" + std::to_string(seat);
    differ(who + " in the game", read.active, real.active);
    // Cards are compared for seats out of the game too, since settling the estate should have left
    // them with none.
    for (int type = 0; type < 4; ++type) {
      differ(who + " cards of type " + std::to_string(type), read.cards[type], real.cards[type]);
    }
    // Cash, debt and position of a bankrupt are skipped, because Bankrupt leaves them as they were
    // in the books.
    if (!real.active) continue;
    differ(who + " cash", read.money, real.money);
    differ(who + " debt", read.claim, real.claim);
    if (real.claim > 0) differ(who + " creditor", read.creditor, real.creditor);
    differ(who + " space", read.position, real.position);
    differ(who + " in jail", read.jailed, real.jailed);
  }
  for (int id = 0; id < kDistrictCount; ++id) {
    differ("district " + std::to_string(id) + " owner", books_.owner[id], truth.owner[id]);
    differ("district " + std::to_string(id) + " mortgaged", books_.mortgaged[id], truth.mortgaged[id]);
  }
  // All differences of one comparison go into a single fault, together with the commands and lines
  // since the last one.
  if (!differences.empty()) Fault(std::string("at ") + where + ":\n" + differences);
  // The books take over the real state, so a difference is reported once and later comparisons
  // show only new ones. The segment starts empty for the same reason.
  books_ = truth;
  segment_.clear();
}
