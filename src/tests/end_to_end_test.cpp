// A new user through the real program: the engine's start-up (SDL window,
// OpenGL, sound on SDL's dummy driver) runs the game's main routine over the
// project's assets with an empty user folder, and a driver task on the
// platform's task list clicks and types through SDL's event queue at the
// centres of the windows and entity buttons it finds by name, each step
// waiting for the effect of the one before (and giving up after its time
// cap):
//   main menu, New; the first profile "Ann" typed and accepted; rows 3 and
//   4 computer ("Default", tokens distinct); Start; a turn of Ann while the
//   computers play, answering with the first shown of dice, buy, pay,
//   refuse, OK and done (an auction's opening bid is accepted as offered, a
//   notice clicked away, a district asked for on the board is the first
//   unowned one); Escape, Save, slot 2, and play goes on; Escape, quit to
//   the menus, which offer Load and show the saved notice; Load, slot 2
//   with its four names, accept: the game loaded is the slot's; another
//   turn of Ann; close, yes.
// Then the program ended with 0, the trace log names no missing asset,
// sound or string, and no text shown on any screen on the way held the
// missing-string mark. A failure keeps a screenshot and the log in the
// temporary folder.
//
// Still to drive: Ann's second turn on each side of the load (a landing of
// hers waits on something the driver does not answer yet).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/game_random.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/foundation/task.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/dx_interfaces.h"
#include "engine/platform/synthetic_input.h"
#include "engine/render/dx_display_handler.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "entity/button_2d.h"
#include "entity/collision_context.h"
#include "entity/text_entity_2d.h"
#include "game/menus/setup_menu.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/save_files.h"
#include "game/presentation/views/board_view_interface.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"
#include "src/game_main.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kAnnSeat = 0;
constexpr int kSaveSlot = 2;

struct EndToEndRun {
  std::vector<std::string> steps;
  std::string failed_step;
  int status = -1;
  std::string screenshot;
  // "<screen>: <window or entity>" of each shown text with the mark.
  std::set<std::string> missing_labels;
  std::vector<std::string> ann_answers;
};
EndToEndRun* g_run = nullptr;

TWindow* ShownWindow(TWindowManager* manager, const char* name) {
  TModalWindow* top = manager->GetTopModal();
  TWindow* window = top ? top->FindChild(name, -1) : nullptr;
  return window && window->IsShownUpToModal() ? window : nullptr;
}

DxRect PresentRect() {
  TDxDisplayHandler* display = TDxDisplayHandler::Instance();
  IDxWindow* window = display && display->System() ? display->System()->GetWindow() : nullptr;
  const DxRect shown = window ? window->GetPresentRect() : DxRect{};
  return shown.Width() > 0 ? shown : DxRect{0, 0, reference_frame::kFrameWidth, reference_frame::kFrameHeight};
}

// A click at a point of the 800 x 600 picture, put where the display shows
// it.
void ClickAt(int frame_x, int frame_y) {
  const DxRect shown = PresentRect();
  const int x = shown.left + frame_x * shown.Width() / reference_frame::kFrameWidth;
  const int y = shown.top + frame_y * shown.Height() / reference_frame::kFrameHeight;
  PushSyntheticMouseMove(x, y);
  PushSyntheticMouseButton(true, x, y);
  PushSyntheticMouseButton(false, x, y);
}

// A click at the shown window's centre; with a screen, the window of that
// name within it (several screens share button names).
bool Click(TWindowManager* manager, const char* name, const char* screen = nullptr) {
  TWindow* window = ShownWindow(manager, name);
  if (screen) {
    TWindow* parent = ShownWindow(manager, screen);
    window = parent ? parent->FindChild(name, -1) : nullptr;
    if (window && !window->IsShownUpToModal()) window = nullptr;
  }
  if (!window) return false;
  const TRect rect = window->GetScreenRect();
  ClickAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  return true;
}

// Calls visit for every entity drawn now: the scene's lists and the visible
// children of visible entities.
void ForEachShownEntity(const std::function<void(KVEntity&)>& visit) {
  std::function<void(const std::shared_ptr<KVEntity>&)> walk = [&](const std::shared_ptr<KVEntity>& entity) {
    if (!entity || !entity->IsVisible()) return;
    visit(*entity);
    for (const std::shared_ptr<KVEntity>& child : entity->GetChildren()) walk(child);
  };
  std::shared_ptr<KVCollisionContext> scene = KVCollisionContext::Instance();
  for (const auto& entity : scene->GetDepthList()) walk(entity);
  for (const auto& entity : scene->GetMovingQueue()) walk(entity);
  for (const auto& entity : scene->GetLayeredList()) walk(entity);
}

// A click at the centre of the shown, enabled entity button that sends the
// command (the code-built pop-ups' buttons are named by it).
bool ClickEntityButton(const char* command) {
  Button2D* found = nullptr;
  ForEachShownEntity([&](KVEntity& entity) {
    if (found || !entity.IsKindOf(Button2D::ClassId())) return;
    auto& button = static_cast<Button2D&>(entity);
    if (button.command == command && button.IsListening() && button.GetButtonState() != Button2D::kDisabled) {
      found = &button;
    }
  });
  const int32_t state = found ? found->GetButtonState() : -1;
  const std::shared_ptr<StaticEntity2D>& image = state >= 0 && state <= 3 ? found->GetImage(state) : nullptr;
  if (!image || !image->IsVisible()) return false;
  const TVec2 corner = image->GetScreenPosition();
  ClickAt(static_cast<int>(corner.x) + image->GetWidth() / 2, static_cast<int>(corner.y) + image->GetHeight() / 2);
  return true;
}

void NoteMissingLabels(TWindowManager* manager) {
  TModalWindow* top = manager->GetTopModal();
  if (!top) return;
  const std::string screen = top->GetName().CStr();
  std::function<void(TWindow*)> walk = [&](TWindow* window) {
    if (!window->IsShown()) return;
    if (window->IsKindOf(TText::GetFactory())) {
      const std::string label = static_cast<TText*>(window)->GetLabel().CStr();
      if (label.find(kMissingString) != std::string::npos) {
        g_run->missing_labels.insert(screen + ": " + window->GetName().CStr());
      }
    }
    for (TWindow* child : window->GetChildren()) walk(child);
  };
  walk(top);
  ForEachShownEntity([&](KVEntity& entity) {
    if (!entity.IsKindOf(TextEntity2D::ClassId())) return;
    const std::string text = static_cast<TextEntity2D&>(entity).GetText().CStr();
    if (text.find(kMissingString) != std::string::npos) g_run->missing_labels.insert(screen + ": entity " + text);
  });
}

GameModel* RunningModel() {
  KestraneGame* game = KestraneGame::Existing();
  QMGameController* controller = game ? game->GetController() : nullptr;
  return controller && controller->GetRunState() == kRunRunning ? controller->GetModel() : nullptr;
}

std::vector<std::string> PlayerNames(const GameModel* model) {
  std::vector<std::string> names;
  for (int i = 0; model && i < model->GetPlayerCount(); ++i) names.push_back(model->GetPlayer(i)->GetData()->name());
  return names;
}

bool TopModalIs(TWindowManager* manager, const char* name) {
  TModalWindow* top = manager->GetTopModal();
  return top && top->GetName() == name;
}

bool PressEscape() {
  return PushSyntheticKey(true, TSyntheticKey::kEscape) && PushSyntheticKey(false, TSyntheticKey::kEscape);
}

// What Ann answers, in this order of preference: the first of these that
// shows is clicked. Names are windows; "entity:" names the command of a
// code-built pop-up's button.
struct Answer {
  const char* kind;
  std::vector<const char*> names;
};
const std::vector<Answer>& AnnAnswers() {
  static const std::vector<Answer> answers = {
      {"dice", {"Btn_ActionBar_DiceRoll"}},
      {"buy", {"entity:OnBuyPopupButtonBuy"}},
      {"pay", {"entity:OnRentPopupButtonPay", "Btn_industrytax_pay", "Btn_injail_paybail"}},
      {"refuse", {"btn_refuse_left", "btn_refuse_right", "Btn_Dialog_No"}},
      {"OK",
       {"btn_chance_ok", "btn_start", "btn_auctionwin_ok", "btn_ok_result_deal", "godialog", "freeparkingdialog",
        "gotojaildialog", "justvisitingdialog", "chanceview"}},
      {"done", {"Btn_ActionBar_Done"}},
  };
  return answers;
}

// A district to choose on the board (the auction space asks for an unowned
// one): a click on the first unowned district, while Ann's choice is the
// command under way.
bool ChooseDistrict() {
  KestraneGame* game = KestraneGame::Existing();
  QMGameController* controller = game ? game->GetController() : nullptr;
  GameModel* model = RunningModel();
  GameWindow* screen = GameWindow::GetCurrent();
  BoardViewInterface* board = screen ? screen->GetBoard() : nullptr;
  if (!model || !board || model->GetCurrentPlayerId() != kAnnSeat || controller->GetHistory().empty() ||
      controller->GetHistory().back().rfind("DISTRICT_CHOICE_COMMAND", 0) != 0) {
    return false;
  }
  for (const auto& [position, district] : model->GetDistricts()) {
    if (district->GetOwner() != nullptr) continue;
    const TVec2 point = board->GetDistrictScreenPosition(district->GetId());
    ClickAt(static_cast<int>(point.x), static_cast<int>(point.y));
    return true;
  }
  return false;
}

bool AnswerShown(TWindowManager* manager) {
  for (const Answer& answer : AnnAnswers()) {
    for (const char* name : answer.names) {
      const std::string command = name;
      const bool clicked = command.rfind("entity:", 0) == 0 ? ClickEntityButton(name + 7) : Click(manager, name);
      if (clicked) {
        GameModel* model = RunningModel();
        g_run->ann_answers.push_back(std::string(answer.kind) + " " + name + " (turn of seat " +
                                     std::to_string(model ? model->GetCurrentPlayerId() : -1) + ")");
        return true;
      }
    }
  }
  if (ChooseDistrict()) {
    g_run->ann_answers.push_back("district");
    return true;
  }
  return false;
}

// Ann's turns: she answers what shows (a click at most every few passes,
// for the last one to take effect) until `turns` of her turns have ended.
std::function<bool(TWindowManager*)> PlayAnnTurns(int turns) {
  struct State {
    int ended = 0;
    int last_player = -1;
    int wait = 0;
  };
  auto state = std::make_shared<State>();
  return [state, turns](TWindowManager* manager) {
    GameModel* model = RunningModel();
    if (!model || !TopModalIs(manager, "KestraneGameDlg")) return false;
    const int current = model->GetCurrentPlayerId();
    if (state->last_player == kAnnSeat && current != kAnnSeat) ++state->ended;
    state->last_player = current;
    if (state->ended >= turns) return true;
    if (state->wait > 0) {
      --state->wait;
      return false;
    }
    if (AnswerShown(manager)) state->wait = 6;
    return false;
  };
}

// One step: it acts and answers true once what it waits for has happened.
struct Step {
  const char* name;
  std::function<bool(TWindowManager*)> act;
  int cap_seconds = 60;
};

std::string SlotPath() { return UserFilePath(KestraneGame::GetSaveFileName(kSaveSlot)); }

// The slot file's text form, as the slot was saved.
std::string SlotDump() { return reference_frame::ReadText(SlotPath() + ".txt"); }

// The game's record without what a loaded game takes from the players'
// profiles: their career statistics and their computer players' memories.
std::string WithoutProfileParts(const GameModelData& data) {
  GameModelData copy = data;
  for (PlayerData& player : *copy.mutable_players()) {
    player.clear_persistent_stats();
    if (player.has_ai()) {
      player.mutable_ai()->clear_turn_memory();
      player.mutable_ai()->clear_static_memory();
    }
  }
  return copy.DebugString();
}

std::vector<Step> NewUserSteps() {
  auto click = [](const char* window) { return [window](TWindowManager* m) { return Click(m, window); }; };
  auto escape_then = [](const char* window) {
    return [window, pressed = false](TWindowManager* m) mutable {
      if (!pressed) {
        pressed = PressEscape();
        return false;
      }
      return ShownWindow(m, window) != nullptr;
    };
  };
  return {
      {"main menu, New", click("btn.new")},
      {"the first profile's name", [](TWindowManager* m) {
         if (!Click(m, "0_profile_name")) return false;
         PushSyntheticText("Ann");
         return true;
       }},
      {"accept Ann", click("0_accept_btn")},
      {"row 3 computer", click("player3_type_selector_1")},
      {"row 4 computer", click("player4_type_selector_1")},
      {"rows 3 and 4 play Default with distinct tokens", [](TWindowManager*) {
         SetupMenu* setup = CurrentSetupMenu();
         if (!setup || setup->GetRowProfileName(3) != "Default" || setup->GetRowProfileName(4) != "Default") return false;
         for (int row = 1; row <= 4; ++row) {
           for (int other = row + 1; other <= 4; ++other) {
             if (setup->GetRowToken(row) == setup->GetRowToken(other)) return false;
           }
         }
         return true;
       }},
      {"Start", click("start")},
      {"the game runs with four players", [](TWindowManager* m) {
         GameModel* model = RunningModel();
         if (!model || model->GetPlayerCount() != 4 || !TopModalIs(m, "KestraneGameDlg")) return false;
         GameSrand(46);
         return PlayerNames(model)[kAnnSeat] == "Ann";
       }},
      {"a turn of Ann while the computers play", PlayAnnTurns(1), 600},
      {"Escape opens the pause menu", escape_then("pause_save")},
      {"Save", [](TWindowManager* m) {
         Click(m, "pause_save");
         return ShownWindow(m, "btn.saveslot.02") != nullptr;
       }},
      {"slot 2", [clicked = false](TWindowManager* m) mutable {
         if (!clicked) {
           clicked = Click(m, "btn.saveslot.02");
           return false;
         }
         // The save dialog closed over the pause menu, the slot written.
         return ShownWindow(m, "pause_resume") != nullptr && !SlotDump().empty();
       }},
      {"resume", [](TWindowManager* m) {
         if (ShownWindow(m, "pause_resume")) Click(m, "pause_resume");
         return TopModalIs(m, "KestraneGameDlg");
       }},
      {"play goes on", [frames = 0](TWindowManager* m) mutable {
         return RunningModel() != nullptr && TopModalIs(m, "KestraneGameDlg") && ++frames > 30;
       }},
      {"Escape opens the pause menu again", escape_then("pause_quit")},
      {"quit to the menus: Load and the saved notice show", [clicked = false](TWindowManager* m) mutable {
         if (!clicked) {
           clicked = Click(m, "pause_quit");
           return false;
         }
         return TopModalIs(m, "KestraneMenusDlg") && ShownWindow(m, "btn.load") && ShownWindow(m, "game_saved");
       }},
      {"Load", [](TWindowManager* m) {
         Click(m, "btn.load");
         return ShownWindow(m, "btn.saveslot.02") != nullptr;
       }},
      {"slot 2 lists four names", [](TWindowManager* m) {
         TWindow* names = ShownWindow(m, "saveslot.02.names");
         if (!names || !names->IsKindOf(TText::GetFactory())) return false;
         const std::string label = static_cast<TText*>(names)->GetLabel().CStr();
         return std::count(label.begin(), label.end(), '\n') == 3 && label.rfind("Ann\n", 0) == 0;
       }},
      {"slot 2 opens its confirmation with the slot's game", [clicked = false](TWindowManager* m) mutable {
         if (!clicked) {
           clicked = Click(m, "btn.saveslot.02");
           return false;
         }
         TWindow* confirmation = ShownWindow(m, "loadconfirmmenu");
         KestraneGame* game = KestraneGame::Existing();
         GameModel* model = game && game->GetController() ? game->GetController()->GetModel() : nullptr;
         if (!confirmation || !model) return false;
         std::unique_ptr<GameModel> slot = GameModel::Load(SlotPath(), false);
         EXPECT_TRUE(slot) << "slot 2 does not load";
         if (slot) {
           EXPECT_EQ(WithoutProfileParts(*model->GetData()), WithoutProfileParts(*slot->GetData()))
               << "the game loaded differs from slot 2";
         }
         return true;
       }},
      {"accept", [](TWindowManager* m) {
         if (TopModalIs(m, "KestraneMenusDlg")) Click(m, "btn.accept", "loadconfirmmenu");
         GameModel* model = RunningModel();
         return model && TopModalIs(m, "KestraneGameDlg") && PlayerNames(model)[kAnnSeat] == "Ann";
       }},
      {"another turn of Ann", PlayAnnTurns(1), 600},
      {"close", [](TWindowManager*) { return PushSyntheticClose(); }},
      {"yes", [](TWindowManager* m) {
         if (!ShownWindow(m, "quitverify_yes")) return false;
         return Click(m, "quitverify_yes");
       }},
  };
}

class NewUser : public TTask {
 public:
  explicit NewUser(TPlatform* platform) : platform_(platform), steps_(NewUserSteps()), step_started_(Clock::now()) {}

  bool DoTask() override {
    TWindowManager* manager = platform_->GetWindowManager();
    if (!manager || next_ >= steps_.size()) return true;
    if (manager->IsInactive()) {
      if (passes_++ % 50 == 0) TakeSyntheticFocus();
      return true;
    }
    NoteMissingLabels(manager);
    // A few passes between steps, for the last one's events to be handled.
    if (++passes_ < 8) return true;
    const Step& step = steps_[next_];
    if (Clock::now() - step_started_ > std::chrono::seconds(step.cap_seconds)) {
      g_run->failed_step = step.name;
      g_run->screenshot = (fs::temp_directory_path() / "kestrane-end-to-end-failure.png").string();
      reference_frame::WritePng(g_run->screenshot, reference_frame::CaptureFrame(platform_, manager));
      platform_->PostQuitMessage(1);
      next_ = steps_.size();
      return false;
    }
    if (!step.act(manager)) return true;
    g_run->steps.push_back(step.name);
    ++next_;
    passes_ = 0;
    step_started_ = Clock::now();
    return true;
  }

 private:
  TPlatform* platform_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int passes_ = 0;
  Clock::time_point step_started_;
};

int PlayedGameMain(TPlatform* platform, const TString& command_line) {
  platform->AddTask(new NewUser(platform));
  g_run->status = GameMain(platform, command_line);
  return g_run->status;
}

TEST(EndToEnd, ANewUserSetsUpPlaysSavesLoadsAndQuits) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string program_folder = folder.Path() + "/program";
  fs::create_directory(program_folder);
  fs::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder + "/assets");
  fs::create_directory(folder.Path() + "/data");
  EndToEndRun run;
  g_run = &run;
  const int engine_status = reference_frame::RunEngine(program_folder, folder.Path() + "/data", &PlayedGameMain);
  g_run = nullptr;

  std::ostringstream answers;
  for (const std::string& answer : run.ann_answers) answers << answer << "; ";
  EXPECT_EQ(run.failed_step, "") << "after: " << (run.steps.empty() ? "" : run.steps.back())
                                 << "; screenshot " << run.screenshot << "; Ann's answers: " << answers.str();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(engine_status, 0);
  for (const std::string& label : run.missing_labels) ADD_FAILURE() << "shown with the missing-string mark: " << label;

  std::string log;
  for (const auto& entry : fs::recursive_directory_iterator(folder.Path() + "/data")) {
    if (entry.path().filename() == "logfile.txt") log = reference_frame::ReadText(entry.path().string());
  }
  EXPECT_FALSE(log.empty());
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    for (const char* fault : {"asset not found", "TAssetMap::AddAsset", "No valid sound file found", "Missing string"}) {
      EXPECT_EQ(line.find(fault), std::string::npos) << line;
    }
  }
  if (!run.failed_step.empty()) {
    std::ofstream(fs::temp_directory_path() / "kestrane-end-to-end-failure.log") << log;
  }
}

}  // namespace
