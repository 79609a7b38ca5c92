// The save-slot rows of the load and save screens, the in-game save into
// slots, and the saved-game confirmation in its three modes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/foundation/game_random.h"
#include "engine/platform/folder_lock.h"
#include "engine/render/markup.h"
#include "engine/render/text_layout.h"
#include "engine/windows/button.h"
#include "game/menus/load_menu.h"
#include "game/menus/load_save_confirm_menu.h"
#include "game/menus/menu_summary.h"
#include "game/menus/save_menu.h"
#include "game/menus/tests/support/menu_screens_fixture.h"
#include "game/presentation/save_files.h"
#include "game/rules/district.h"
#include "gen_src/DistrictData.pb.h"

namespace {

class SaveSlotsTest : public MenuScreensTest {
 protected:
  // The menus on the load menu.
  MenuRoot* OpenLoadMenu() {
    MenuRoot* root = OpenMenus();
    if (root) Run("OnMainMenuButtonLoad()");
    return root;
  }
  // The in-game save dialog over whatever is open.
  TWindow* OpenSaveDialog() { return OpenLayout("scripts/savegame.lua", "SaveGameDlg"); }
  int NamesFlags(TWindow* root, int n) {
    TText* names = Child<TText>(root, "saveslot.0" + std::to_string(n) + ".names");
    return names && names->GetLayout() ? names->GetLayout()->GetFlags() : -1;
  }
  bool ModalOpen(const char* name) {
    return manager_->GetTopModal() && manager_->GetTopModal()->GetName() == TString(name);
  }
  // The running game reaches a checkpoint: the quick-save file holds it.
  void Checkpoint() {
    QMGameController* controller = KestraneGame::Instance()->GetController();
    ASSERT_TRUE(controller->GetCheckpointFile().Write(UserFile(kQuickSaveFile), controller->GetModel()));
  }
  // The running game plays on to its next checkpoint.
  void PlayOn(uint32_t game_time) {
    KestraneGame::Instance()->GetController()->GetModel()->GetData()->set_game_timer(game_time);
    Checkpoint();
  }
  // A button of the save screen pressed: the question the layout opens for
  // it (DoModal is recorded here, so it is built as DoModal would), or null
  // when it opened none.
  TModalWindow* PressSlot(TWindow* save, const std::string& button, const char* script, const char* dialog) {
    Run("gOpened = ''");
    TButton* pressed = Child<TButton>(save, button);
    if (pressed) pressed->Press();
    RunQueuedCommands();
    if (Opened() != std::string("[") + script + "]") return nullptr;
    return OpenLayout(script, dialog);
  }
  void Close(const char* dialog) {
    Run(std::string("DoPopModal('") + dialog + "')");
    manager_->DestroyPendingWindows();
  }
};

TEST_F(SaveSlotsTest, RowsListPlayersTimesAndTheEmptySlotsInBothScreens) {
  auto four = MakeGame({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kRandom, SeatKind::kComputer});
  four->GetData()->set_game_timer(3725000);
  four->GetPlayer(0)->GetData()->set_name("<b>Ann</b>");
  SaveSlot(1, four.get());
  auto two = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  two->GetData()->set_game_timer(59999);
  SaveSlot(3, two.get());
  WriteFile("SAVE_04", "damaged");

  MenuRoot* root = OpenLoadMenu();
  ASSERT_NE(root, nullptr);
  ASSERT_TRUE(root->GetLoadMenu()->IsShown());
  EXPECT_EQ(Label(root, "saveslot.01.names"), std::string(EscapeMarkup("<b>Ann</b>").CStr()) + "\nSeat1\nSeat2\nSeat3");
  EXPECT_EQ(NamesFlags(root, 1), 0);
  EXPECT_EQ(Label(root, "saveslot.01.time"), Text("playtime", "1:02:05"));
  EXPECT_EQ(Label(root, "saveslot.03.names"), "Seat0\nSeat1");
  EXPECT_EQ(NamesFlags(root, 3), kVAlignCenter);
  EXPECT_EQ(Label(root, "saveslot.03.time"), Text("playtime", "0:00:59"));
  EXPECT_FALSE(Label(root, "saveslot.03.saved").empty());
  for (int n : {1, 3}) {
    const std::string row = "0" + std::to_string(n);
    EXPECT_TRUE(Shown(root, "btn.saveslot." + row)) << n;
    EXPECT_TRUE(Shown(root, "btn.delete." + row)) << n;
    EXPECT_FALSE(Shown(root, "img.saveslot." + row)) << n;
    EXPECT_TRUE(Child<TButton>(root, "btn.saveslot." + row)->HasMask()) << n;
  }
  // Empty slots, and a damaged one, which is named and may be deleted.
  for (int n : {2, 4, 5}) {
    const std::string row = "0" + std::to_string(n);
    EXPECT_EQ(Label(root, "saveslot." + row + ".names"), Text(n == 4 ? "savegame.damaged" : "savegame.empty")) << n;
    EXPECT_EQ(Label(root, "saveslot." + row + ".time"), "") << n;
    EXPECT_FALSE(Shown(root, "btn.saveslot." + row)) << n;
    EXPECT_EQ(Shown(root, "btn.delete." + row), n == 4) << n;
    EXPECT_TRUE(Shown(root, "img.saveslot." + row)) << n;
  }

  // The save screen keeps an empty slot's button and hides its picture; a
  // damaged slot is asked about before it is saved over.
  TWindow* save = OpenSaveDialog();
  for (int n : {2, 4}) {
    const std::string row = "0" + std::to_string(n);
    EXPECT_TRUE(Shown(save, "btn.saveslot." + row)) << n;
    EXPECT_FALSE(Shown(save, "img.saveslot." + row)) << n;
    EXPECT_EQ(Shown(save, "btn.delete." + row), n == 4) << n;
  }
  EXPECT_EQ(Label(save, "saveslot.04.names"), Text("savegame.damaged"));
  EXPECT_EQ(Eval("CheckForSaveSlotOverWrite(0)"), "true");
  EXPECT_EQ(Eval("CheckForSaveSlotOverWrite(3)"), "true") << "damaged";
  EXPECT_EQ(Eval("CheckForSaveSlotOverWrite(4)"), "false");
}

TEST_F(SaveSlotsTest, IndicesOutsideTheFiveSlotsAreRefused) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  SaveSlot(1, game.get());
  WriteFile("SAVE_00", "the last set-up");
  MenuRoot* root = OpenLoadMenu();
  ASSERT_NE(root, nullptr);
  for (const char* call : {"OnLoadMenuBtnSaveSlot(-1)", "OnLoadMenuBtnSaveSlot(5)", "OnLoadMenuButtonDelete(-1)",
                           "OnLoadMenuButtonDelete(5)"}) {
    EXPECT_EQ(Eval(call), "false") << call;
    EXPECT_TRUE(root->GetLoadMenu()->IsShown()) << call;
  }
  OpenSaveDialog();
  for (const char* call : {"OnSaveMenuButtonDelete(-1)", "OnSaveMenuBtnSaveSlot(-1)", "OnSaveMenuBtnSaveSlot(5)",
                           "CheckForSaveSlotOverWrite(-1)", "CheckForSaveSlotOverWrite(5)"}) {
    EXPECT_EQ(Eval(call), "false") << call;
  }
  Run("SetConfirmSlot(-1) SetConfirmSlot(5)");
  EXPECT_EQ(app_->GetCurrentSaveSlot(), 0);
  EXPECT_EQ(ReadFile("SAVE_00"), "the last set-up");
}

TEST_F(SaveSlotsTest, AGameFromSlotThreeIsSavedBackAndLeaves) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  SaveSlot(3, game.get());
  ASSERT_TRUE(KestraneGame::Instance()->LoadGame(3));
  Checkpoint();
  const std::string quick = ReadFile(kQuickSaveFile);

  OpenSaveDialog();
  EXPECT_TRUE(app_->IsGameSaved());
  EXPECT_EQ(ReadFile("SAVE_03"), quick);
  manager_->DestroyPendingWindows();
  EXPECT_FALSE(ModalOpen("SaveGameDlg")) << "closed";
}

// The profiles cannot be saved while another process holds the user
// folder's lock: the slot is written, and the menus say the profiles were
// not, as a new game's save does.
TEST_F(SaveSlotsTest, AGameFromASlotSavedWithoutItsProfilesSaysSo) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  SaveSlot(3, game.get());
  ASSERT_TRUE(KestraneGame::Instance()->LoadGame(3));
  Checkpoint();
  {
    std::string problem;
    const auto lock = platform::FolderLock::Take(std::filesystem::path(UserFile(kProfilesFile)).parent_path().string(),
                                                 std::chrono::milliseconds(0), &problem);
    ASSERT_NE(lock, nullptr) << problem;
    OpenSaveDialog();
  }
  EXPECT_EQ(ReadFile("SAVE_03"), ReadFile(kQuickSaveFile));
  EXPECT_TRUE(app_->IsGameSaved());
  // The game screen goes to the menus, its game quit.
  manager_->DestroyPendingWindows();
  KestraneGame::Instance()->GetController()->Quit();
  MenuRoot* root = OpenMenus();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(Shown(root, "game_saved"));
  EXPECT_EQ(Label(root, "game_saved_text"), Text("ui.ingame.profilesnotsaved"));
}

// Another copy of the program saved its own game into the slot this game
// was loaded from: the slots are listed, and saving over it is asked.
TEST_F(SaveSlotsTest, AGameFromASlotAsksBeforeSavingOverAnotherGameThere) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  SaveSlot(3, game.get());
  ASSERT_TRUE(KestraneGame::Instance()->LoadGame(3));
  Checkpoint();
  auto other = MakeGame({SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer}, 9);
  SaveSlot(3, other.get());
  const std::string theirs = ReadFile("SAVE_03");

  TWindow* save = OpenSaveDialog();
  EXPECT_EQ(ReadFile("SAVE_03"), theirs);
  EXPECT_FALSE(app_->IsGameSaved());
  EXPECT_TRUE(ModalOpen("SaveGameDlg"));
  EXPECT_TRUE(Shown(save, "save.problem"));
  EXPECT_EQ(Label(save, "save.problem"), Text("menu.save.slotchanged", "3"));
  EXPECT_EQ(Eval("CheckForSaveSlotOverWrite(2)"), "true") << "asked as for any full slot";
  EXPECT_EQ(Eval("OnSaveMenuBtnSaveSlot(2)"), "true");
  EXPECT_EQ(ReadFile("SAVE_03"), ReadFile(kQuickSaveFile));

  // This copy's own last save there is no other game: saved back at once.
  manager_->DestroyPendingWindows();
  ASSERT_TRUE(KestraneGame::Instance()->LoadGame(3));
  KestraneGame::Instance()->GetController()->GetModel()->GetData()->set_game_timer(12345);
  Checkpoint();
  app_->SetGameSaved(false);
  ASSERT_TRUE(KestraneGame::Instance()->SaveGame(3));
  KestraneGame::Instance()->GetController()->GetModel()->GetData()->set_game_timer(23456);
  Checkpoint();
  OpenSaveDialog();
  EXPECT_TRUE(app_->IsGameSaved());
}

// Another copy took the slot this game was loaded from. The save screen
// says so and asks before each full slot is saved over, telling this
// game's slot taken since from any other game's; an empty slot is saved
// into at once, and is this game's slot from then on: the next save goes
// there at once, as into a slot the game was loaded from.
TEST_F(SaveSlotsTest, AGameWhoseSlotWasTakenLivesOnInTheSlotItIsSavedInto) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  SaveSlot(3, game.get());
  auto other = MakeGame({SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer}, 9);
  SaveSlot(1, other.get());
  ASSERT_TRUE(KestraneGame::Instance()->LoadGame(3));
  Checkpoint();
  SaveSlot(3, other.get());
  const std::string theirs = ReadFile("SAVE_03");

  TWindow* save = OpenSaveDialog();
  EXPECT_EQ(Label(save, "save.problem"), Text("menu.save.slotchanged", "3"));
  const std::pair<const char*, const char*> questions[] = {
      {"btn.saveslot.03", "ui.overwrite.confirmation.replaced"},
      {"btn.saveslot.01", "ui.overwrite.confirmation"},
  };
  for (const auto& [button, question] : questions) {
    TModalWindow* asked = PressSlot(save, button, "scripts/overwrite.lua", "OverwriteDlg");
    ASSERT_NE(asked, nullptr) << button;
    EXPECT_EQ(Label(asked, "overwrite.text"), Text(question)) << button;
    EXPECT_TRUE(Shown(asked, "playername_3")) << "the other copy's game: " << button;
    Close("OverwriteDlg");
  }
  EXPECT_EQ(PressSlot(save, "btn.saveslot.04", "scripts/overwrite.lua", "OverwriteDlg"), nullptr) << "empty";
  EXPECT_EQ(ReadFile("SAVE_04"), ReadFile(kQuickSaveFile));
  EXPECT_TRUE(app_->IsGameSaved());
  manager_->DestroyPendingWindows();
  EXPECT_FALSE(ModalOpen("SaveGameDlg")) << "plays on";

  PlayOn(23456);
  app_->SetGameSaved(false);
  OpenSaveDialog();
  EXPECT_TRUE(app_->IsGameSaved()) << "saved at once, without the notice";
  EXPECT_EQ(ReadFile("SAVE_04"), ReadFile(kQuickSaveFile));
  EXPECT_EQ(ReadFile("SAVE_03"), theirs);
  manager_->DestroyPendingWindows();
  EXPECT_FALSE(ModalOpen("SaveGameDlg"));
}

// A new game saved into slot 2 is asked about its own last save there when
// it is saved again; restarted, it is a new game again, in no slot.
TEST_F(SaveSlotsTest, TheOverwriteQuestionKnowsTheNewGamesOwnSlot) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  KestraneGame::Instance()->GetController()->SetModel(std::move(game), false);
  Checkpoint();
  OpenSaveDialog();
  EXPECT_EQ(Eval("OnSaveMenuBtnSaveSlot(1)"), "true");
  manager_->DestroyPendingWindows();
  for (const char* question : {"ui.overwrite.confirmation.previous", "ui.overwrite.confirmation"}) {
    TWindow* save = OpenSaveDialog();
    TModalWindow* asked = PressSlot(save, "btn.saveslot.02", "scripts/overwrite.lua", "OverwriteDlg");
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(Label(asked, "overwrite.text"), Text(question));
    Close("OverwriteDlg");
    Close("SaveGameDlg");
    ASSERT_TRUE(KestraneGame::Instance()->RestartGame());
    Checkpoint();
  }
}

// The save screen's Delete shows the slot's game first, read aside (it may
// be another copy's), and deletes only when accepted.
TEST_F(SaveSlotsTest, TheSaveScreensDeleteShowsTheSlotAndAsksFirst) {
  auto other = MakeGame({SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer}, 9);
  SaveSlot(3, other.get());
  WriteFile("SAVE_04", "cut sh");
  auto running = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  GameModel* running_model = running.get();
  KestraneGame::Instance()->GetController()->SetModel(std::move(running), false);
  TWindow* save = OpenSaveDialog();

  const struct {
    int slot;
    std::string line;
    bool panels;
  } slots[] = {{3, Text("menu.confirm.delete.slot", "3"), true}, {4, Text("menu.confirm.delete.damaged", "4"), false}};
  for (const auto& c : slots) {
    const std::string button = "btn.delete.0" + std::to_string(c.slot);
    TModalWindow* asked = PressSlot(save, button, "scripts/deleteslot.lua", "DeleteSlotDlg");
    ASSERT_NE(asked, nullptr) << c.slot;
    EXPECT_EQ(Label(asked, "confirm.slot"), c.line);
    EXPECT_EQ(Shown(asked, "playername_3"), c.panels) << c.slot;
    EXPECT_EQ(KestraneGame::Instance()->GetController()->GetModel(), running_model) << "the running game stays";
    Close("DeleteSlotDlg");
    EXPECT_TRUE(FileExists(KestraneGame::GetSaveFileName(c.slot))) << "kept when cancelled: " << c.slot;

    asked = PressSlot(save, button, "scripts/deleteslot.lua", "DeleteSlotDlg");
    ASSERT_NE(asked, nullptr) << c.slot;
    Child<TButton>(asked, "btn.accept")->Press();
    RunQueuedCommands();
    manager_->DestroyPendingWindows();
    EXPECT_FALSE(FileExists(KestraneGame::GetSaveFileName(c.slot))) << c.slot;
    EXPECT_EQ(Label(save, "saveslot.0" + std::to_string(c.slot) + ".names"), Text("savegame.empty")) << c.slot;
    EXPECT_TRUE(ModalOpen("SaveGameDlg")) << c.slot;
  }
}

TEST_F(SaveSlotsTest, ANewGameIsSavedIntoTheChosenSlotAndPlaysOn) {
  KestraneGame::Instance()->GetController()->SetModel(MakeGame({SeatKind::kRandom, SeatKind::kComputer}), false);
  Checkpoint();
  OpenSaveDialog();
  EXPECT_TRUE(ModalOpen("SaveGameDlg")) << "the slots wait for a choice";
  const int played = Played(SaveMenu::kSavedSound);
  EXPECT_EQ(Eval("OnSaveMenuBtnSaveSlot(1)"), "true");
  EXPECT_EQ(ReadFile("SAVE_02"), ReadFile(kQuickSaveFile));
  EXPECT_TRUE(app_->IsGameSaved());
  EXPECT_NE(KestraneGame::Instance()->GetController()->GetModel(), nullptr) << "plays on";
  EXPECT_EQ(KestraneGame::Instance()->GetCurrentSlot(), 0);
  EXPECT_EQ(Played(SaveMenu::kSavedSound), played + 1) << "once";
}

TEST_F(SaveSlotsTest, AFailedSaveKeepsTheGameAndListsTheSlotsAgain) {
  KestraneGame::Instance()->GetController()->SetModel(MakeGame({SeatKind::kRandom, SeatKind::kComputer}), false);
  // No checkpoint yet: nothing can be saved, the dialog says so, and
  // nothing sounds as if it had been.
  TWindow* save = OpenSaveDialog();
  EXPECT_FALSE(Shown(save, "save.problem"));
  const int played = Played(SaveMenu::kSavedSound);
  EXPECT_EQ(Eval("OnSaveMenuBtnSaveSlot(1)"), "false");
  EXPECT_EQ(Played(SaveMenu::kSavedSound), played);
  EXPECT_FALSE(FileExists("SAVE_02"));
  EXPECT_FALSE(app_->IsGameSaved());
  EXPECT_TRUE(ModalOpen("SaveGameDlg"));
  EXPECT_TRUE(Shown(save, "btn.saveslot.02"));
  EXPECT_TRUE(Shown(save, "save.problem"));
  EXPECT_EQ(Label(save, "save.problem"), Text("menu.save.failed"));
  EXPECT_NE(LogText().find("ERROR: the game could not be saved"), std::string::npos);
  EXPECT_NE(KestraneGame::Instance()->GetController()->GetModel(), nullptr);

  // A game from a slot without a checkpoint yet is not left either, even
  // with a quick-save file there (another copy of the program's).
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  SaveSlot(4, game.get());
  ASSERT_TRUE(KestraneGame::Instance()->LoadGame(4));
  const std::string before = ReadFile("SAVE_04");
  auto other = MakeGame({SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer}, 9);
  ASSERT_TRUE(GameModel::Save(UserFile(kQuickSaveFile), other.get()));
  app_->SetGameSaved(false);
  save = OpenSaveDialog();
  EXPECT_FALSE(app_->IsGameSaved());
  EXPECT_TRUE(ModalOpen("SaveGameDlg"));
  EXPECT_TRUE(Shown(save, "save.problem"));
  EXPECT_EQ(ReadFile("SAVE_04"), before);
}

// The dump goes with its slot: left, it would show a game no longer there.
TEST_F(SaveSlotsTest, DeletingRemovesTheSlotFileAndItsDump) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  SaveSlot(2, game.get());
  WriteFile("SAVE_02.txt", "dump");
  SaveSlot(3, game.get());
  WriteFile("SAVE_03.txt", "dump");
  OpenSaveDialog();
  EXPECT_EQ(Eval("OnSaveMenuButtonDelete(1)"), "true");
  EXPECT_FALSE(FileExists("SAVE_02"));
  EXPECT_FALSE(FileExists("SAVE_02.txt"));
  EXPECT_TRUE(FileExists("SAVE_03.txt")) << "another slot's";
  EXPECT_EQ(Eval("OnSaveMenuButtonDelete(1)"), "true") << "an empty slot";
  EXPECT_FALSE(FileExists("SAVE_02"));
}

// [Confirmation]

class ConfirmTest : public SaveSlotsTest {};

TEST_F(ConfirmTest, TheLoadConfirmationSummarisesTheSlotItLoads) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  // Seat 0 owns a district, mortgaged; seat 1 owns another.
  District* first = game->GetDistrictById(1);
  District* second = game->GetDistrictById(5);
  ASSERT_TRUE(first && second);
  game->GetPlayer(0)->AddDistrict(first);
  first->GetData()->set_mortgage_value(10);
  game->GetPlayer(1)->AddDistrict(second);
  game->GetPlayer(1)->GetData()->set_mover_type(PlayerData::TRUCK);
  SaveSlot(2, game.get());

  MenuRoot* root = OpenLoadMenu();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(Eval("OnLoadMenuBtnSaveSlot(1)"), "true");
  MenuWindow* confirm = root->GetLoadConfirmMenu();
  ASSERT_TRUE(confirm->IsShown());
  EXPECT_EQ(app_->GetCurrentSaveSlot(), 2);
  ASSERT_NE(KestraneGame::Instance()->GetController()->GetModel(), nullptr);
  EXPECT_EQ(Label(confirm, "playername_1"), "Seat0");
  EXPECT_TRUE(Shown(confirm, "playername_2"));
  EXPECT_FALSE(Shown(confirm, "playername_3"));
  EXPECT_FALSE(Shown(confirm, "avatar_4"));
  EXPECT_TRUE(ShowsPicture(confirm, "avatar_2", "menu/ico_avatar_k"));
  const auto icon = [](const District* d, int panel) {
    return std::string(menus::DistrictIconName(d->GetColorGroup(), d->GetGroupIndex() + 1, panel).CStr());
  };
  EXPECT_TRUE(Shown(confirm, icon(first, 1)));
  EXPECT_TRUE(ShowsPicture(confirm, icon(first, 1), menus::DistrictImageName(first->GetColorGroup(), true).CStr()));
  EXPECT_TRUE(ShowsPicture(confirm, icon(second, 2), menus::DistrictImageName(second->GetColorGroup(), false).CStr()));
  EXPECT_FALSE(Shown(confirm, icon(first, 2)));
  EXPECT_TRUE(Shown(confirm, icon(second, 2)));
  EXPECT_FALSE(Shown(confirm, icon(second, 3)));

  // Cancel: no game held, back at the load menu.
  Run("OnLoadConfirmCancel()");
  EXPECT_EQ(KestraneGame::Instance()->GetController()->GetModel(), nullptr);
  EXPECT_EQ(KestraneGame::Instance()->GetController()->GetRunState(), 2);
  EXPECT_TRUE(root->GetLoadMenu()->IsShown());

  Run("OnLoadMenuBtnSaveSlot(1)");
  EXPECT_EQ(Eval("OnLoadConfirmAccept()"), "true");
  EXPECT_NE(KestraneGame::Instance()->GetController()->GetModel(), nullptr) << "the game to play";
}

// A name of sixteen wide letters is wider than a slot row's names and a
// panel's name plate: it is cut to one line, not broken onto the next.
TEST_F(ConfirmTest, ALongNameKeepsToOneLineInTheRowsAndThePanels) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  game->GetPlayer(0)->GetData()->set_name("WWWWWWWWWWWWWWWW");
  SaveSlot(2, game.get());
  MenuRoot* root = OpenLoadMenu();
  ASSERT_NE(root, nullptr);
  Run("OnLoadMenuBtnSaveSlot(1)");
  const struct {
    TWindow* screen;
    std::string name;
    int lines;
  } texts[] = {{root->GetLoadMenu(), "saveslot.02.names", 2}, {root->GetLoadConfirmMenu(), "playername_1", 1}};
  for (const auto& [screen, name, lines] : texts) {
    TText* text = Child<TText>(screen, name);
    ASSERT_TRUE(text && text->GetLayout()) << name;
    EXPECT_EQ(text->GetLayout()->GetLineCount(), lines) << name << ": " << text->GetLabel().CStr();
    EXPECT_EQ(text->GetLabel().CStr()[0], 'W') << name;
  }
}

TEST_F(ConfirmTest, ASlotGoneBeforeItsConfirmationShowsNoPanelsAndAcceptReturns) {
  MenuRoot* root = OpenLoadMenu();
  ASSERT_NE(root, nullptr);
  Run("OnLoadMenuBtnSaveSlot(3)");
  MenuWindow* confirm = root->GetLoadConfirmMenu();
  ASSERT_TRUE(confirm->IsShown());
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(Shown(confirm, "playername_" + std::to_string(k))) << k;
  EXPECT_EQ(Eval("OnLoadConfirmAccept()"), "false");
  EXPECT_TRUE(root->GetLoadMenu()->IsShown());
  EXPECT_FALSE(confirm->IsShown());
}

TEST_F(ConfirmTest, DeleteActsOnTheDeleteConfirmationWhicheverScreenWasBuiltLast) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  SaveSlot(1, game.get());
  SaveSlot(4, game.get());
  MenuRoot* root = OpenLoadMenu();
  ASSERT_NE(root, nullptr);
  Run("OnLoadMenuButtonDelete(3)");
  ASSERT_TRUE(root->GetLoadDeleteConfirmMenu()->IsShown());
  // Another confirmation built afterwards holds the bindings now, with its
  // own slot (the in-game overwrite screen, for instance).
  app_->SetCurrentSaveSlot(1);
  OpenLayout("scripts/overwrite.lua", "OverwriteDlg");
  Run("OnLoadDeleteAccept()");
  EXPECT_FALSE(FileExists("SAVE_04"));
  EXPECT_TRUE(FileExists("SAVE_01")) << "not the slot of the screen built last";
}

// The delete confirmation names the slot it deletes; a damaged save, which
// has no panels to show, is said to be one.
TEST_F(ConfirmTest, TheDeleteConfirmationNamesTheSlot) {
  auto game = MakeGame({SeatKind::kRandom, SeatKind::kComputer});
  SaveSlot(2, game.get());
  WriteFile("SAVE_04", "cut sh");
  MenuRoot* root = OpenLoadMenu();
  ASSERT_NE(root, nullptr);
  const std::pair<int, std::string> cases[] = {
      {2, Text("menu.confirm.delete.slot", "2")},
      {4, Text("menu.confirm.delete.damaged", "4")},
  };
  for (const auto& [slot, line] : cases) {
    Run("OnLoadMenuButtonDelete(" + std::to_string(slot - 1) + ")");
    MenuWindow* confirm = root->GetLoadDeleteConfirmMenu();
    ASSERT_TRUE(confirm->IsShown()) << slot;
    EXPECT_EQ(Label(confirm, "confirm.slot"), line) << slot;
    EXPECT_EQ(Shown(confirm, "playername_1"), slot == 2) << slot;
    Run("OnLoadDeleteAccept()");
    EXPECT_FALSE(FileExists(KestraneGame::GetSaveFileName(slot))) << slot;
  }
}

TEST_F(ConfirmTest, TheOverwriteModeReadsItsOwnModelAndNamesThePreviousSlot) {
  auto slot_game = MakeGame({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer});
  SaveSlot(2, slot_game.get());
  auto running = MakeGame({SeatKind::kRandom, SeatKind::kRandom});
  GameModel* running_model = running.get();
  KestraneGame::Instance()->GetController()->SetModel(std::move(running), false);

  struct Case {
    int style_mode;
    int slot;
    const char* text;
    int panels;
  };
  const Case cases[] = {
      {1, 2, "ui.overwrite.confirmation", 3},
      {3, 2, "ui.overwrite.confirmation", 3},
      {1, 5, "ui.overwrite.confirmation", 0},
      {1, 4, "ui.overwrite.confirmation.damaged", 0},
  };
  WriteFile("SAVE_04", "cut sh");
  for (const Case& c : cases) {
    app_->SetCurrentSaveSlot(c.slot);
    // The summary is read aside: the running game's dice stay its own.
    GameSrand(4242);
    const uint32_t stream = GameRandState();
    auto* modal = new TModalWindow();
    modal->SetName("OverwriteDlg");
    manager_->PushModal(modal);
    Run("ReadFile('scripts/menu_widgets.lua') MakeDialog { Build(LoadSaveConfirmMenu, { name = 'ow', mode = " +
        std::to_string(c.style_mode) + ", w = 800, h = 600 }, ConfirmContents('', '', nil, nil)," +
        " MenuText('overwrite.text', '', 0, 0, 400, 40)) }");
    TWindow* screen = modal->FindChild("ow", -1);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsShown()) << c.style_mode;
    EXPECT_EQ(Label(screen, "overwrite.text"), Text(c.text)) << c.style_mode;
    for (int k = 1; k <= 4; ++k) {
      EXPECT_EQ(Shown(screen, "playername_" + std::to_string(k)), k <= c.panels) << c.style_mode << " " << k;
    }
    EXPECT_EQ(KestraneGame::Instance()->GetController()->GetModel(), running_model) << "the running game stays";
    EXPECT_EQ(GameRandState(), stream) << c.style_mode << " " << c.slot;
    manager_->PopModal();
  }

  // A game loaded from slot 2 is asked about its own slot.
  ASSERT_TRUE(KestraneGame::Instance()->LoadGame(2));
  app_->SetCurrentSaveSlot(2);
  TWindow* again = OpenLayout("scripts/overwrite.lua", "OverwriteDlg");
  EXPECT_EQ(Label(again, "overwrite.text"), Text("ui.overwrite.confirmation.previous"));
}

}  // namespace
