// Every text the move, landing, turn, payment, rent and district-choice
// presenters show or log is in the shipped string table.
#include <gtest/gtest.h>

#include "engine/foundation/string_table.h"
#include "engine/foundation/virtual_paths.h"

namespace {

constexpr const char* kFlowKeys[] = {
    // The district choice's instructions, dialogs and hover texts.
    "ui.ingame.selectdistrict", "ui.ingame.selectdistrictplan", "ui.ingame.selectdestination",
    "ui.ingame.hazarddistrict", "ui.ingame.selectdistrictauction", "negbal.unmortgagetitle", "negbal.unmortgage",
    "removehazardinfo", "removehazardinfo2", "removebonusinfo", "common.yes.label", "common.no.label",
    "common.ok.label",
    // Log lines: turns, moves, landings, rent, transactions.
    "log.turn", "log.turninjail", "log.turnend", "log.taxi", "log.taxi.forward", "log.taxi.backward", "log.passgo",
    "log.landdistrictrentpay", "log.landdistrictrentdodge", "log.landplanperm", "log.landindustrytax",
    "log.landindustrytaxno", "log.landjustvisit", "log.landauction", "log.landfreeparking", "log.landgo",
    "log.landgotojail", "log.gotojail", "log.landchance", "log.chancesteal", "log.chancerepossessed",
    "log.chancerepossessedalt", "log.chanceeasymoney", "log.chancegraffiti", "log.chancetoxic", "log.moneyreceive",
    "log.chancegoback3spaces", "log.chancecongestioncharge", "log.chanceadvancemiddleton",
    "log.chanceadvancediamond", "log.chanceadvancego", "log.railroaduse", "log.chanceinheritance", "log.moneypay",
    "log.chancecard", "log.spaces", "log.spaces.one",
    // Payments and debts.
    "log.wage", "log.injailbail", "log.landindustrytaxpay", "log.negativebalance", "log.negativebalancesolved",
    "log.debtpaid", "log.debtpart", "log.bankruptleftover",
};

TEST(FlowStringsTest, EveryKeyIsInTheShippedTable) {
  RegisterVirtualFile("flow_strings.xml", KESTRANE_SOURCE_DIR "/assets/strings.xml");
  TStringTable strings;
  ASSERT_TRUE(strings.Load("flow_strings.xml"));
  for (const char* key : kFlowKeys) EXPECT_TRUE(strings.HasLabel(key)) << key;
}

}  // namespace
