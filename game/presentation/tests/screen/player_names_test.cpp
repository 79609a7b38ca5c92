// A player's name is shown as it was typed on every in-game text that
// carries it: a leading "%" names no label of the string table, markup in
// it opens no tag, and a long name is kept whole or, where its box holds one
// line only, ends in "…".
#include <gtest/gtest.h>

#include <string>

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
#include "game/windows/achievement_popup.h"
#include "game/windows/deal/deal_dialog.h"
#include "game/windows/deal/deal_interface_window.h"
#include "game/windows/fitted_name.h"
#include "gen_src/PlayerData.pb.h"

namespace {

class PlayerNamesTest : public GameScreenTest {
 protected:
  GameModel* Model() { return KestraneGame::Instance()->GetController()->GetModel(); }
  static TText* TextOf(TWindow* root, const char* name) {
    return root ? dynamic_cast<TText*>(root->FindChild(name, -1)) : nullptr;
  }
  static std::string LabelOf(TWindow* root, const char* name) {
    TText* text = TextOf(root, name);
    return text ? text->GetLabel().CStr() : "<missing " + std::string(name) + ">";
  }
  // What a one-line name plate shows of the name: all of it, or its start
  // and "…".
  static std::string FittedIn(TWindow* root, const char* name, const char* typed) {
    TText* text = TextOf(root, name);
    if (!text || !text->GetLayout()) return "<missing " + std::string(name) + ">";
    return FittedNameLabel(typed, text->GetWidth(), text->GetLayout()->GetFont(), text->GetLayout()->GetFontSize())
        .CStr();
  }
};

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

  const char* const names[] = {"%common.money%", "%", "%1", "Al<br>Bo<i>", "\\<b>", "WWWWWWWWWWWWWWWW"};
  for (const char* typed : names) {
    SCOPED_TRACE(typed);
    player->GetData()->set_name(typed);
    const std::string shown = EscapeMarkup(TString(typed)).CStr();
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
    player->SetMoney(10);
    screen->ConfirmSpending(1000, player);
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
      EXPECT_EQ(t.text.find(kMissingString), std::string::npos) << t.where << ": " << t.text;
      EXPECT_NE(t.text.find(t.name), std::string::npos) << t.where << ": " << t.text;
    }
    popup->Hide();
    dialog->Hide();
  }
}

}  // namespace
