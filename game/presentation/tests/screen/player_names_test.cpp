// A player's name is shown as it was typed on every in-game text that
// carries it: a leading "%" names no label of the string table, markup in
// it opens no tag, and a long name is kept whole or, where its box holds one
// line only, ends in "…".
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/foundation/string_table.h"
#include "engine/render/markup.h"
#include "engine/windows/text.h"
#include "game/presentation/commands/presenter_frame.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/auction_dialog_interface.h"
#include "game/view_interfaces/deal_interface.h"
#include "game/view_interfaces/dialog_interfaces.h"
#include "game/view_interfaces/history_dialog_interface.h"
#include "game/windows/achievement_popup.h"
#include "game/windows/deal/deal_dialog.h"
#include "game/windows/deal/deal_interface_window.h"
#include "game/windows/fitted_name.h"
#include "gen_src/PlayerData.pb.h"

namespace {

class PlayerNamesTest : public GameScreenTest {
 protected:
  GameModel* Model() { return KestraneGame::Instance()->GetController()->GetModel(); }
  // Gives null when the root is null, the child is not found or the child is not a TText, so
  // callers can pass an unchecked cast result.
  static TText* TextOf(TWindow* root, const char* name) {
    return root ? dynamic_cast<TText*>(root->FindChild(name, -1)) : nullptr;
  }
  // A missing text comes back as a marker string rather than a null, so that a failed comparison
  // prints which child was not found.
  static std::string LabelOf(TWindow* root, const char* name) {
    TText* text = TextOf(root, name);
    return text ? text->GetLabel().CStr() : "<missing " + std::string(name) + ">";
  }
  // What a one-line name plate shows of the name: all of it, or its start
  // and "…".
  static std::string FittedIn(TWindow* root, const char* name, const char* typed) {
    TText* text = TextOf(root, name);
    if (!text || !text->GetLayout()) return "<missing " + std::string(name) + ">";
    // The expected cut is worked out from the plate's own width, font and size, so a changed
    // layout moves the expectation with it. The typed name goes in unescaped.
    return FittedNameLabel(typed, text->GetWidth(), text->GetLayout()->GetFont(), text->GetLayout()->GetFontSize())
        .CStr();
  }
};

// Each awkward name is stored in the player's data, every display that carries it is driven once,
// and the resulting labels are gathered in a table and checked together. One game and one screen
// serve all the names.
TEST_F(PlayerNamesTest, EveryInGameTextShowsTheNameAsTyped) {
  SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom}));
  GameWindow* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(EnterPlay(screen));
  Player* player = Model()->GetCurrentPlayer();
  ASSERT_NE(player, nullptr);
  Player* other = Model()->GetPlayer(player->GetIndex() == 0 ? 1 : 0);
  const GameViews& views = screen->GetViews();
  auto* popup = dynamic_cast<AchievementPopup*>(screen->GetBoundWindow("achievement_popup"));
  auto* deal = dynamic_cast<DealInterfaceWindow*>(views.deal);
  auto* dialog = dynamic_cast<TWindow*>(views.generic_dialog);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(deal, nullptr);
  ASSERT_NE(dialog, nullptr);

  // In turn: the form of a string table label, a lone percent sign, the form of a numbered
  // placeholder, tags inside a name, a backslash before a tag (the literal is the four characters
  // \<b>), and sixteen wide letters for the plates that hold one line.
  const char* const names[] = {"%common.money%", "%", "%1", "Al<br>Bo<i>", "\\<b>", "WWWWWWWWWWWWWWWW"};
  for (const char* typed : names) {
    SCOPED_TRACE(typed);
    player->GetData()->set_name(typed);
    // Labels hold markup, so the text to look for is the escaped name, not the typed one.
    const std::string shown = EscapeMarkup(TString(typed)).CStr();
    // Upper-casing comes before escaping, so that the escapes themselves are not upper-cased.
    const std::string upper = EscapeMarkup(TString(player->GetUpperCaseName().c_str())).CStr();
    struct Shown {
      const char* where;
      std::string text;
      std::string name;
    };
    screen->ShowPlayerTurnText();
    views.auction->ShowWinner(player, Model()->GetDistrictById(1));
    popup->Show(TString(typed), 2);
    deal->SetPlayers(player, other);
    // The player holds 10 and the question is about spending 1000, so the amount is beyond their
    // cash.
    player->SetMoney(10);
    screen->ConfirmSpending(1000, player);
    // The labels are read only after all the displays have been driven. The deal side is the one
    // entry that expects a fitted name, because its plate may cut it.
    const Shown texts[] = {
        {"turn banner", screen->GetPlayerTurnText()->GetLabel().CStr(), upper},
        {"first player", PresenterFrame::Text("ui.ingame.playerstarts", TString(upper.c_str())).CStr(), upper},
        {"auction result", LabelOf(screen->GetModalParent(), "auctionwin_text"), shown},
        {"achievement", LabelOf(popup, "player_name"), shown},
        {"deal side", LabelOf(deal->GetPanel(DealInterfaceWindow::kLeft), "player_name_text"),
         FittedIn(deal->GetPanel(DealInterfaceWindow::kLeft), "player_name_text", typed)},
        {"spending confirmation", LabelOf(dialog, "Txt_Dialog_Title"), shown},
    };
    for (const Shown& t : texts) {
      // A name taken for a label key would leave the missing-string mark in the text. The second
      // check searches instead of comparing, since most of these texts put a sentence around the
      // name.
      EXPECT_EQ(t.text.find(kMissingString), std::string::npos) << t.where << ": " << t.text;
      EXPECT_NE(t.text.find(t.name), std::string::npos) << t.where << ": " << t.text;
    }
    // The same windows serve the next name, so they are closed before the loop goes round.
    popup->Hide();
    dialog->Hide();
  }
}

// A first start's computers all play the one profile "Default" (and two
// long names may meet too): the panels, the banner, the auction, the deal
// and the log tell the seats apart, and the seats keep the stored names.
TEST_F(PlayerNamesTest, SeatsOfOneNameAreToldApartOnEveryInGameText) {
  // Seats 1 to 3 are first all named "Default", then seat 2 takes the long name of seat 0. That
  // leaves two pairs, seats 0 and 2 and seats 1 and 3. The names are set before the screen opens,
  // so its panels are built with them in place.
  auto game = SimulatorGame({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer});
  game->GetPlayer(0)->GetData()->set_name("WWWWWWWWWWWWWWWW");
  for (int seat = 1; seat < 4; ++seat) game->GetPlayer(seat)->GetData()->set_name("Default");
  game->GetPlayer(2)->GetData()->set_name("WWWWWWWWWWWWWWWW");
  SetGame(std::move(game));
  GameWindow* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(EnterPlay(screen));
  // Indexed by seat: the first seat of a name shows it plain, and the second adds a space and 2.
  const char* const shown[] = {"WWWWWWWWWWWWWWWW", "Default", "WWWWWWWWWWWWWWWW 2", "Default 2"};
  for (int seat = 0; seat < 4; ++seat) {
    auto* panel = dynamic_cast<TWindow*>(screen->GetPlayerPanel(seat));
    EXPECT_EQ(LabelOf(panel, "player_name_text"), FittedIn(panel, "player_name_text", shown[seat])) << seat;
  }
  // A long name cut on its plate keeps the number that tells it apart.
  const std::string cut = LabelOf(dynamic_cast<TWindow*>(screen->GetPlayerPanel(2)), "player_name_text");
  // The three escaped bytes are the UTF-8 form of "…", so the ending is five bytes long. The size
  // check comes before the substr because a shorter label would make the unsigned subtraction wrap
  // round and substr throw.
  const std::string end = "\xE2\x80\xA6 2";
  ASSERT_GT(cut.size(), end.size());
  EXPECT_EQ(cut.substr(cut.size() - end.size()), end) << cut;

  Player* fourth = Model()->GetPlayer(3);
  Model()->SetCurrentPlayerId(3);
  screen->ShowPlayerTurnText();
  EXPECT_NE(std::string(screen->GetPlayerTurnText()->GetLabel().CStr()).find("DEFAULT 2"), std::string::npos);
  screen->GetViews().auction->ShowWinner(fourth, Model()->GetDistrictById(1));
  EXPECT_NE(LabelOf(screen->GetModalParent(), "auctionwin_text").find("Default 2"), std::string::npos);
  auto* deal = dynamic_cast<DealInterfaceWindow*>(screen->GetViews().deal);
  ASSERT_NE(deal, nullptr);
  deal->SetPlayers(Model()->GetPlayer(1), fourth);
  EXPECT_EQ(LabelOf(deal->GetPanel(DealInterfaceWindow::kLeft), "player_name_text"), "Default");
  EXPECT_EQ(LabelOf(deal->GetPanel(DealInterfaceWindow::kRight), "player_name_text"), "Default 2");
  // The names are searched for with the closing font tag attached. Plain "Default" would also be
  // found inside "Default 2", but ">Default</font>" matches only the unnumbered seat.
  const std::string line = screen->GetViews().history->FormatLogMessage(18, fourth, {1500, Model()->GetPlayer(1)}).CStr();
  EXPECT_NE(line.find(">Default 2</font>"), std::string::npos) << line;
  EXPECT_NE(line.find(">Default</font>"), std::string::npos) << line;

  // The number belongs to the display alone: after all the texts above, the model still holds the
  // duplicate names.
  for (int seat = 1; seat < 4; ++seat) {
    EXPECT_EQ(Model()->GetPlayer(seat)->GetName(), seat == 2 ? "WWWWWWWWWWWWWWWW" : "Default") << seat;
  }
}

}  // namespace
