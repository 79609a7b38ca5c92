// Every text the space-choice, chance, jail, tax and bookkeeping presenters
// show or log is in the shipped string table, and every one-shot board
// animation the presenters play is generated.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/foundation/string_table.h"
#include "engine/foundation/virtual_paths.h"
#include "game/rules/feedback_command.h"

namespace {

constexpr const char* kTurnKeys[] = {
    "ui.ingame.selectdestination",
    // Chance feedback.
    "feedback.chanceauction", "feedback.chanceprison", "feedback.chancerailroad", "feedback.chancefreebuild1",
    "feedback.chancefreebuild2", "feedback.chancesewage", "feedback.chanceearthquake1",
    "feedback.chanceearthquake2", "feedback.chancegraffiti", "feedback.chancetoxic1", "feedback.chancetoxic2",
    "feedback.chanceinheritance", "feedback.chancerepossessed1", "feedback.chancerepossessed2",
    "feedback.chancesteal",
    // Log lines: jail, tax, mortgages, building, earthquakes.
    "log.injailbail", "log.injailnodoublebail", "log.injailcard", "log.landdistrictmortgaged",
    "log.landindustrytaxpay", "log.landindustrytaxcard", "log.gotojail", "log.chanceearthquake",
    "log.chanceearthquakealt", "log.mortgage", "log.unmortgage", "log.build", "log.removehazard",
};

TEST(TurnStringsTest, EveryKeyIsInTheShippedTable) {
  RegisterVirtualFile("turn_strings.xml", KESTRANE_SOURCE_DIR "/assets/strings.xml");
  TStringTable strings;
  ASSERT_TRUE(strings.Load("turn_strings.xml"));
  for (const char* key : kTurnKeys) EXPECT_TRUE(strings.HasLabel(key)) << key;
  for (int kind = 0; kind < kFeedbackCount; ++kind) {
    EXPECT_TRUE(strings.HasLabel(GetFeedbackKey(kind))) << GetFeedbackKey(kind);
  }
}

TEST(TurnAssetsTest, TheBoardAnimationsAreGenerated) {
  for (const char* path : {"characters/takintrain/takintrain", "characters/rentdodge/rentdodge",
                           "characters/steal/steal", "characters/taxdodge/taxdodge"}) {
    const std::string base = std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + path;
    EXPECT_TRUE(std::filesystem::exists(base + ".xml")) << path;
    EXPECT_TRUE(std::filesystem::exists(base + ".png")) << path;
  }
}

}  // namespace
