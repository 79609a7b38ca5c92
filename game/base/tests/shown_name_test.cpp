// The names the screens show for the seats of a game: a name met before is
// told apart by a number, never one that makes a name another seat has;
// the seats keep their stored names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/shown_name.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

TEST(TellApart, ANameMetBeforeTakesTheFirstFreeNumber) {
  using Names = std::vector<std::string>;
  struct Case {
    Names names;
    Names shown;
    const char* why;
  };
  const Case cases[] = {
      {{"Ann", "Bob"}, {"Ann", "Bob"}, "names apart already"},
      {{"Default", "Default", "Default"}, {"Default", "Default 2", "Default 3"}, "one profile in three seats"},
      {{"Ann", "Default", "Ann", "Default"}, {"Ann", "Default", "Ann 2", "Default 2"}, "two pairs"},
      {{"Default", "Default", "Default 2"}, {"Default", "Default 3", "Default 2"}, "a typed name keeps its number"},
      {{"Pia", "PIA"}, {"Pia", "PIA 2"}, "the banners show names in capitals"},
      {{"", ""}, {"", ""}, "seats without a profile"},
      {{}, {}, "no seats"},
  };
  for (const Case& c : cases) EXPECT_EQ(TellApart(c.names), c.shown) << c.why;
}

TEST(SeatName, SeatsOfOneNameAreShownApartAndKeepTheirStoredNames) {
  GameModel model(5u);
  for (const char* name : {"Default", "<b>", "Default", "<b>"}) model.AddPlayer()->GetData()->set_name(name);
  EXPECT_EQ(SeatNames(model), (std::vector<std::string>{"Default", "<b>", "Default 2", "<b> 2"}));
  EXPECT_EQ(SeatName(*model.GetPlayer(2)), "Default 2");
  EXPECT_EQ(std::string(ShownName(*model.GetPlayer(3)).CStr()), "\\<b> 2");
  EXPECT_EQ(std::string(ShownUpperName(*model.GetPlayer(2)).CStr()), "DEFAULT 2");
  EXPECT_EQ(model.GetPlayer(2)->GetName(), "Default");

  // A profile's player has no game: its own name.
  PlayerData data;
  data.set_name("Default");
  const Player profile_player(&data);
  EXPECT_EQ(SeatName(profile_player), "Default");
}

}  // namespace
