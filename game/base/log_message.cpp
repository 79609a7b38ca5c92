/*
 * Turns a message id, an acting player and up to four arguments into one coloured line of the game
 * log. FormatLogMessage takes the id's label and pattern number from kMessages, has RenderSlot
 * turn the pattern's four slots into texts, and puts these with the player's name into the label's
 * string-table text. The slot's kind decides which type its argument must hold; a mismatch is
 * traced and gives an empty text, so the line still comes out. LogText serves both the line and
 * the labels inside it, and remembers only texts looked up without arguments.
 */
#include "game/base/log_message.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/foundation/color.h"
#include "engine/foundation/config.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/foundation/trace_log.h"
#include "game/base/colors.h"
#include "game/base/shown_name.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"

namespace {

// What one label argument (%2 to %5) renders, and from which of A1..A4.
enum class Render : uint8_t {
  // kName and kDistrict need a pointer argument, kNone reads none, and the others need an int.
  kNone, kNumber, kMoney, kName, kDistrict, kType, kKind, kTaxiWay, kSpaces, kUnits, kCard, kChanceCard
};

// kUnits counts the units of its argument in the family (residential or
// industrial) of its second.
struct Slot {
  Render render = Render::kNone;
  // Both indices count from 0, so 0 is A1 and 3 is A4; `second` is read for kUnits only.
  uint8_t argument = 0;
  uint8_t second = 0;
};

// Slot i fills label argument %(i + 2). Slots a pattern does not list stay kNone and give empty
// texts.
struct Pattern {
  Slot slots[4];
};

// Shorthands for the table below, with the argument counted from 0: D(1) renders A2 as a district.
// The casts are needed because braces refuse to narrow a non-constant int to uint8_t.
constexpr Slot N(int a) { return {Render::kNumber, static_cast<uint8_t>(a)}; }
constexpr Slot M(int a) { return {Render::kMoney, static_cast<uint8_t>(a)}; }
constexpr Slot P(int a) { return {Render::kName, static_cast<uint8_t>(a)}; }
constexpr Slot D(int a) { return {Render::kDistrict, static_cast<uint8_t>(a)}; }
constexpr Slot T(int a) { return {Render::kType, static_cast<uint8_t>(a)}; }
constexpr Slot K(int a) { return {Render::kKind, static_cast<uint8_t>(a)}; }
// A build's units: their count (A3) in their family (A1).
constexpr Slot kBuiltUnits{Render::kUnits, 2, 0};

// The 25 argument patterns; %1 is always the acting player's name.
const Pattern kPatterns[] = {
    {},                                                                   // 0
    {{N(0)}},                                                             // 1
    {{N(0), N(1)}},                                                       // 2
    {{{Render::kTaxiWay, 0}, {Render::kSpaces, 1}}},                      // 3
    {{M(0)}},                                                             // 4
    {{D(0)}},                                                             // 5
    {{D(0), M(1)}},                                                       // 6
    {{M(0), P(1)}},                                                       // 7
    {{P(0), D(1)}},                                                       // 8
    {{K(0), D(1)}},                                                       // 9
    {{P(0)}},                                                             // 10
    {{D(0), P(1)}},                                                       // 11
    {{P(0)}},                                                             // 12
    {{K(0), P(1), D(2)}},                                                 // 13
    {{T(0), D(1)}},                                                       // 14
    {{P(0), M(1)}},                                                       // 15
    {{kBuiltUnits, D(1), M(3)}},                                          // 16
    {{T(0), D(1), M(2)}},                                                 // 17
    {{T(0), D(1), M(2)}},                                                 // 18
    {},                                                                   // 19
    {{P(0), M(1), D(2)}},                                                 // 20
    {{P(0)}},                                                             // 21
    {{P(0), {Render::kCard, 1}}},                                         // 22
    {{{Render::kChanceCard, 0}}},                                         // 23
    {{kBuiltUnits, D(1)}},                                                // 24
};

struct Message {
  // `pattern` indexes kPatterns without a check, so it must stay within that table.
  const char* label;
  uint8_t pattern;
};

// A row's position is its message id, so inserting or moving a row renumbers those after it. For
// example, id 15 is "log.landdistrictbuy" with pattern 6, which shows A1 as a district in %2 and
// A2 as money in %3. Too many rows fail to compile, but a row too few leaves a null label at the
// end.
const Message kMessages[kLogMessageCount] = {
    {"log.turn", 0},
    {"log.turninjail", 0},
    {"log.turnend", 0},
    {"log.roll", 1},
    {"log.double", 2},
    {"log.doublejail", 0},
    {"log.injaildouble", 1},
    {"log.injailnodouble", 0},
    {"log.injailbail", 4},
    {"log.injailnodoublebail", 1},
    {"log.injailcard", 0},
    {"log.taxi", 3},
    {"log.passgo", 0},
    {"log.wage", 4},
    {"log.landdistrict", 5},
    {"log.landdistrictbuy", 6},
    {"log.landdistrictauction", 6},
    {"log.landdistrictauctionwin", 6},
    {"log.landdistrictrentpay", 7},
    {"log.landdistrictrentdodge", 7},
    {"log.landdistrictmortgaged", 8},
    {"log.landplanperm", 0},
    {"log.landplanpermbuild", 9},
    {"log.builtcant", 0},
    {"log.landindustrytax", 0},
    {"log.landindustrytaxpay", 4},
    {"log.landindustrytaxno", 0},
    {"log.landindustrytaxcard", 0},
    {"log.landjustvisit", 0},
    {"log.landauction", 0},
    {"log.landfreeparking", 0},
    {"log.landdodgerent", 10},
    {"log.landgo", 0},
    {"log.landgotojail", 0},
    {"log.gotojail", 0},
    {"log.landchance", 0},
    {"log.chancefreebuild", 24},
    {"log.chancenoeffect", 0},
    {"log.chanceinheritance", 5},
    {"log.chancesteal", 11},
    {"log.chancerepossessed", 5},
    {"log.chancerepossessedalt", 7},
    {"log.chanceeasymoney", 15},
    {"log.railroadbuild", 5},
    {"log.chancegraffiti", 4},
    {"log.chanceearthquake", 13},
    {"log.chanceearthquakealt", 14},
    {"log.chancetoxic", 4},
    {"log.moneypay", 7},
    {"log.moneyreceive", 7},
    {"log.chancegoback3spaces", 0},
    {"log.chancecongestioncharge", 15},
    {"log.chanceadvancemiddleton", 0},
    {"log.chanceadvancediamond", 0},
    {"log.chanceadvancego", 0},
    {"log.chancetaxdodge", 0},
    {"log.chancetaxi", 0},
    {"log.chanceoutofjail", 0},
    {"log.mortgage", 6},
    {"log.unmortgage", 6},
    {"log.railroaduse", 5},
    {"log.build", 16},
    {"log.buildspecial", 17},
    {"log.removehazard", 18},
    {"log.dealoffer", 12},
    {"log.dealaccept", 12},
    {"log.dealcounter", 12},
    {"log.dealrefuse", 12},
    {"log.dealdistrict", 8},
    {"log.dealmoney", 15},
    {"log.dealcard", 22},
    {"log.dealclearrent", 20},
    {"log.negativebalance", 7},
    {"log.negativebalancesolved", 0},
    {"log.resign", 0},
    {"log.bankruptcybank", 0},
    {"log.bankruptcyplayer", 21},
    {"log.dealexchanges", 12},
    {"log.chanceadvancefreeparking", 0},
    {"log.chancecard", 23},
    {"log.debtpaid", 7},
    {"log.bankruptleftover", 7},
    {"log.cardhandover", 22},
    {"log.debtpart", 7},
};

// The cards a player holds and trades, by card type, as the deal's sides
// name them; null for a card that is never held.
const char* HeldCardLabel(int type) {
  switch (type) {
    case kCardRentDodge:
      return "over.rentdodge";
    case kCardTaxi:
      return "over.taxi";
    case kCardTaxDodge:
      return "over.taxdodge";
    case kCardGetOutOfJail:
      return "over.getoutofjail";
    default:
      return nullptr;
  }
}

// A chance card's text, by card type; null for a type the deck lacks.
const char* ChanceCardLabel(int type) {
  for (const ChanceCardRow& row : kChanceCardTable) {
    if (row.type == type) return row.key;
  }
  return nullptr;
}

// The inclusive range of numbers that kKind words as a bonus; 9 or 14, like every number outside
// it, reads as a hazard.
constexpr int kBonusFirst = 10;
constexpr int kBonusLast = 13;

// The texts of the labels a line looks up without arguments (names,
// kinds, families), kept while the string table's rows and the
// "stringtest" setting stay as they were: a line looks up to three of them
// besides its own label, and the table's lookups were most of its time.
// A missing label is looked up (and traced) every time, as before.
class LabelTexts {
 public:
  TString Get(const TStringTable& strings, const char* label) {
    const bool masked = GetConfig("stringtest").ToInt() != 0;
    // A change of table, revision or masking empties the whole store, since every kept text may
    // then be out of date. The null table_ makes the first call take this path too.
    if (&strings != table_ || strings.GetRevision() != revision_ || masked != masked_) {
      texts_.clear();
      table_ = &strings;
      revision_ = strings.GetRevision();
      masked_ = masked;
    }
    if (const auto found = texts_.find(std::string_view(label)); found != texts_.end()) return found->second;
    TString text = strings.GetString(label);
    if (text != TString(kMissingString)) texts_.emplace(label, text);
    return text;
  }

 private:
  // Together with std::equal_to<>, is_transparent lets find take a string_view, so a hit builds no
  // std::string. Stored keys and looked-up views must hash alike, which is why both go through the
  // string_view hash.
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, TString, Hash, std::equal_to<>> texts_;
  const TStringTable* table_ = nullptr;
  uint64_t revision_ = 0;
  bool masked_ = false;
};

// When given, `arguments` must point to at least five texts, for all five are read below. Null
// means a plain label and takes the remembered path.
TString LogText(const char* label, const TString* arguments = nullptr) {
  TPlatform* platform = TPlatform::Instance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  if (!strings) return TString(kMissingString);
  if (!arguments) {
    // One store per thread, so it needs no lock.
    thread_local LabelTexts texts;
    return texts.Get(*strings, label);
  }
  return strings->GetString(label, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4]);
}

// The font tag written by hand, into one buffer of the whole length:
// formatting it took a good part of a line's time.
TString InColor(const TColor& color, const TString& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  static constexpr char kClose[] = "</font>";
  // A writable copy whose six zeros, at indices 13 to 18, are overwritten below.
  char tag[] = "<font color=\"000000\">";
  const int channels[3] = {color.GetRed(), color.GetGreen(), color.GetBlue()};
  for (int i = 0; i < 3; ++i) {
    // The high four bits give the first digit and the low four the second. Red 255, green 128 and
    // blue 0 write "ff", "80" and "00" at 13, 15 and 17.
    tag[13 + 2 * i] = kHex[channels[i] >> 4 & 0xF];
    tag[14 + 2 * i] = kHex[channels[i] & 0xF];
  }
  constexpr int kTagLength = sizeof tag - 1;
  constexpr int kCloseLength = sizeof kClose - 1;
  TString colored;
  colored.Reserve(kTagLength + text.Length() + kCloseLength + 1);
  int end = colored.WriteAt(0, tag, kTagLength, true);
  end = colored.WriteAt(end, text.CStr(), text.Length(), true);
  colored.WriteAt(end, kClose, kCloseLength, true);
  return colored;
}

// The arguments of a label that counts (%1%: the number).
std::array<TString, 5> Counted(int number) { return {TString::Format("%d", number)}; }

// `argument` counts from 0, while the trace names it from A1. The empty text returned leaves a gap
// in the line instead of losing it.
TString WrongKind(int id, int argument) {
  TraceLog("Game log: message %d has an argument A%d of another kind\n", id, argument + 1);
  return TString();
}

// Works in two passes: the first switch settles the kinds that take a pointer or nothing, and the
// second runs only once the argument is known to be an int.
TString RenderSlot(int id, const Slot& slot, const LogArguments& arguments) {
  const LogArgument& argument = arguments[slot.argument];
  const int* number = std::get_if<int>(&argument);
  switch (slot.render) {
    case Render::kNone:
      return TString();
    case Render::kName:
      // A null player is valid here and stands for the bank, whereas a null district below counts
      // as a wrong argument.
      if (const Player* const* player = std::get_if<const Player*>(&argument)) return ColoredPlayerName(*player);
      return WrongKind(id, slot.argument);
    case Render::kDistrict: {
      const District* const* district = std::get_if<const District*>(&argument);
      if (district && *district) return ColoredDistrictName(*district);
      return WrongKind(id, slot.argument);
    }
    default:
      break;
  }
  if (!number) return WrongKind(id, slot.argument);
  switch (slot.render) {
    case Render::kNumber:
      return TString::Format("%d", *number);
    case Render::kMoney:
      return MoneyText(*number);
    case Render::kType: {
      const char* name = Building::GetTypeName(*number);
      if (*name == '\0') {
        TraceLog("Game log: message %d names no building type %d\n", id, *number);
        return TString();
      }
      return LogText(name);
    }
    case Render::kKind:
      return LogText(*number >= kBonusFirst && *number <= kBonusLast ? "log.planperm.bonus" : "log.planperm.hazard");
    case Render::kTaxiWay:
      return LogText(*number == 1 ? "log.taxi.backward" : "log.taxi.forward");
    case Render::kSpaces:
      // One space has its own label without a number; 0 takes the counted form like 2 or more. The
      // temporary array from Counted lives until the full expression ends, so its pointer holds
      // during the call.
      return *number == 1 ? LogText("log.spaces.one") : LogText("log.spaces", Counted(*number).data());
    case Render::kUnits: {
      const int* family = std::get_if<int>(&arguments[slot.second]);
      if (family == nullptr) return WrongKind(id, slot.second);
      // Family 0 is residential and any other number industrial. For "log.build", A1 = 0 and A3 =
      // 3 give "log.units.residential" with "3", and A3 = 1 gives the label ending in ".one".
      const bool residential = *family == 0;
      if (*number == 1) return LogText(residential ? "log.units.residential.one" : "log.units.industrial.one");
      return LogText(residential ? "log.units.residential" : "log.units.industrial", Counted(*number).data());
    }
    case Render::kCard: {
      const char* label = HeldCardLabel(*number);
      // An int that names no held card is reported in the same way as an argument of the wrong
      // type.
      return label != nullptr ? LogText(label) : WrongKind(id, slot.argument);
    }
    case Render::kChanceCard: {
      const char* label = ChanceCardLabel(*number);
      return label != nullptr ? LogText(label) : WrongKind(id, slot.argument);
    }
    default:
      return TString();
  }
}

}  // namespace

const char* LogMessageLabel(int id) { return id >= 0 && id < kLogMessageCount ? kMessages[id].label : nullptr; }

// Names take their player's or group's colour, darkened where the log's
// paper would swallow it (yellow, azure).
TString ColoredPlayerName(const Player* player) {
  // Left without a font tag, so the text starts with its own first letter; FormatLogMessage relies
  // on this to capitalise it.
  if (!player) return LogText("log.thebank");
  return InColor(ReadableOn(PlayerColor(player), PaperColor()), ShownName(*player));
}

TString ColoredDistrictName(const District* district) {
  if (!district) return TString();
  return InColor(ReadableOn(DistrictColor(district), PaperColor()), LogText(district->GetNameKey().c_str()));
}

TString MoneyText(int32_t thousands) { return TString(FormatMoney(thousands).c_str()); }

TString FormatLogMessage(int id, const Player* player, const LogArguments& arguments) {
  if (id < 0 || id >= kLogMessageCount) return TString();
  const Message& message = kMessages[id];
  const Pattern& pattern = kPatterns[message.pattern];
  // The first text is %1, the acting player; the slots fill the other four.
  TString texts[5] = {ColoredPlayerName(player)};
  for (int i = 0; i < 4; ++i) texts[i + 1] = RenderSlot(id, pattern.slots[i], arguments);
  TString line = LogText(message.label, texts);
  // The bank acting ("the Bank ...") starts the sentence of its line.
  const TString& bank = texts[0];
  const char first = line.CharAt(0);
  // Only a line that opens with the bank's own text is changed, so a label with %1 further on
  // keeps its first letter. Only a to z are raised: 't' becomes 'T', while a capital or a letter
  // outside ASCII stays as it is.
  if (player == nullptr && !bank.IsEmpty() && first >= 'a' && first <= 'z' &&
      std::strncmp(line.CStr(), bank.CStr(), static_cast<size_t>(bank.Length())) == 0) {
    const char capital = static_cast<char>(first - 'a' + 'A');
    line.WriteAt(0, &capital, 1, false);
  }
  return line;
}
