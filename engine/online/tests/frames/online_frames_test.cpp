// The windows' test layouts drawn end to end: the engine's own start-up
// (OpenGL under the test display) runs the layouts of tests/windows/data as
// its assets; the high-score window is clicked from its local table to the
// online table of the scripted server on 127.0.0.1, then, against a port
// that refuses connections, to its error; the submission dialog shows that
// failure; the cross-promotion window fills from its file. Each state's
// frame is compared with its reference picture beside this test
// (reference_frame.h: a mismatch writes <name>_actual.png and
// <name>_difference.png into the build folder).
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/tests/temp_folder.h"
#include "engine/online/hiscore_window.h"
#include "engine/online/server_submit.h"
#include "engine/online/tests/support/fake_http_server.h"
#include "engine/online/tests/support/http_test_support.h"
#include "engine/online/tests/windows/fake_hiscore_services.h"
#include "engine/online/xsell_window.h"
#include "engine/platform/http_session.h"
#include "engine/platform/synthetic_input.h"
#include "engine/startup/tests/support/reference_frame.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_script.h"

namespace online_windows_test {
namespace {

namespace fs = std::filesystem;
using namespace reference_frame;

// What the main routine saw, for the test's checks after the run.
struct FramesRun {
  bool started = false;
  std::string program_folder;
  std::string server_url;
  std::string closed_url;
  std::vector<std::string> states;  // the high-score window's view state at each frame
  std::map<std::string, std::vector<uint32_t>> frames;
};
FramesRun* g_run = nullptr;

// Each mouse event is handled before the next.
void Click(TPlatform* platform, TWindowManager* manager, int x, int y) {
  for (int step = 0; step < 3; ++step) {
    if (step == 0) {
      PushSyntheticMouseMove(x, y);
    } else {
      PushSyntheticMouseButton(step == 1, x, y);
    }
    PumpEvents(platform, manager);
  }
}

// The pointer rests where no window reacts to it.
void RestPointer(TPlatform* platform, TWindowManager* manager) {
  PushSyntheticMouseMove(kFrameWidth - 2, kFrameHeight - 2);
  PumpEvents(platform, manager);
}

// Pumps events, which run the dialogs' animations, until done() holds.
template <class Done>
void PumpUntil(TPlatform* platform, TWindowManager* manager, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    PumpEvents(platform, manager);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// A client asking the address, made in the program's folder, where it reads
// "hiscoreserver.txt".
std::unique_ptr<TQmHiscores> MakeClient(const std::string& address) {
  std::ofstream(g_run->program_folder + "/hiscoreserver.txt") << address << "\n";
  auto client = std::make_unique<TQmHiscores>(false);
  client->SetParameter(kHiscoreParameterScoreType, kModeScoreTypes[0]);
  return client;
}

void Capture(TPlatform* platform, TWindowManager* manager, const std::string& name, THiscore* window) {
  RestPointer(platform, manager);
  g_run->states.push_back(name + ":" + (window ? std::to_string(window->GetViewState()) : "-"));
  g_run->frames[name] = CaptureFrame(platform, manager);
}

int FramesMain(TPlatform* platform, const TString&) {
  platform->SetDisplay(kFrameWidth, kFrameHeight, false);
  TWindowManager* manager = platform->GetWindowManager();
  if (!manager || !manager->GetScript()) return 0;
  g_run->started = true;
  manager->RegisterWindowType("HiscoreWindow", THiscore::GetFactory());
  TServerSubmit::Register(manager);

  FakeHiscoreServices services;
  std::unique_ptr<TQmHiscores> client = MakeClient(g_run->server_url);
  for (const auto& [user, score] : std::vector<std::pair<const char*, int>>{
           {"bob", 980}, {"A player whose name is far too long for its slot", 760}, {"cy", 410}, {"ann", 1250}}) {
    client->SetParameter(kHiscoreParameterUserName, user);
    client->AddScore(score, true, nullptr);
  }
  services.client = client.get();
  SetHiscoreServices(&services);

  TModalWindow* root = manager->GetRootWindow();
  manager->RunScriptFile(root, "scripts/hiscores.lua");
  auto* window = static_cast<THiscore*>(root->FindChild("hiscores", -1));
  if (!window) return 0;
  Capture(platform, manager, "hiscores_local", window);

  Click(platform, manager, 650, 316);  // "view"
  PumpUntil(platform, manager, [&] { return window->GetViewState() == kHiscoreViewOnline; });
  Capture(platform, manager, "hiscores_online", window);

  Click(platform, manager, 650, 366);  // "viewlocal"
  std::unique_ptr<TQmHiscores> unreachable = MakeClient(g_run->closed_url);
  unreachable->SetParameter(kHiscoreParameterUserName, "ann");
  services.client = unreachable.get();
  Click(platform, manager, 650, 316);  // "view"
  PumpUntil(platform, manager, [&] { return window->GetViewState() == kHiscoreViewError; });
  Capture(platform, manager, "hiscores_error", window);

  // The submission dialog over the high-score window: the root screen
  // clears nothing under a dialog.
  unreachable->AddScore(1250, true, nullptr);
  manager->GetScript()->DoLuaString("PushModal('submit'); gMedalsMode = false");
  manager->RunScriptFile(manager->GetTopModal(), "scripts/submit.lua");
  manager->RunScriptString(manager->GetTopModal(), "SubmitToServer('Annie', '', '', false, false)");
  PumpUntil(platform, manager, [&] {
    TWindow* error = manager->GetTopModal()->FindChild("submiterror", -1);
    return error && error->IsShown();
  });
  Capture(platform, manager, "submit_error", window);
  manager->DoPopModal(manager->GetTopModal()->GetIdString());
  manager->DestroyWindow(window);

  manager->RunScriptFile(root, "scripts/xsell.lua");
  Capture(platform, manager, "xsell", nullptr);

  SetHiscoreServices(nullptr);
  return 0;
}

TEST(OnlineWindowFrames, TheLayoutsDrawTheirReferenceFrames) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  ClearProxyEnvironment();
  const fs::path previous_folder = fs::current_path();
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string program_folder = folder.Path() + "/program";
  const std::string data = KESTRANE_ONLINE_WINDOWS_DATA;
  fs::create_directories(program_folder + "/assets");
  for (const char* entry : {"scripts", "pictures", "xsell", "strings.xml"}) {
    fs::create_symlink(data + "/" + entry, program_folder + "/assets/" + entry);
  }

  std::vector<ServiceRow> rows = NumberedRows(14);
  rows[3].account = true;
  TFakeHttpServer server({TFakeHttpStep::Answer(200, ServiceAnswer({"All time"}, {})),
                          TFakeHttpStep::Answer(200, ServiceAnswer({}, rows))});
  TClosedPort closed;
  FramesRun run;
  run.program_folder = program_folder;
  run.server_url = server.Url("/hs");
  run.closed_url = closed.Url("/hs");
  g_run = &run;
  InstallXSellWindowType();
  RunEngine(program_folder, folder.Path() + "/data", &FramesMain);
  SetEngineWindowTypesRegistrar(nullptr);
  g_run = nullptr;
  EXPECT_TRUE(ShutdownHttpSession());
  fs::current_path(previous_folder);
  ASSERT_TRUE(run.started) << "the program's start-up failed";

  EXPECT_EQ(run.states, (std::vector<std::string>{"hiscores_local:0", "hiscores_online:4", "hiscores_error:5",
                                                  "submit_error:5", "xsell:-"}));
  EXPECT_EQ(server.Requests().size(), 2u);
  for (const auto& [name, frame] : run.frames) {
    ASSERT_EQ(frame.size(), static_cast<size_t>(kFrameWidth) * kFrameHeight) << name << ": no frame read";
    const std::string reference = std::string(KESTRANE_TEST_DATA) + "/" + name + ".png";
    const Comparison result = CompareWithReference(frame, reference, KESTRANE_BINARY_DIR, name);
    EXPECT_TRUE(result.has_reference) << "no reference picture at " << reference;
    EXPECT_TRUE(result.matches) << name << ": " << result.close << " of " << frame.size()
                                << " pixels within 8 levels, worst " << result.worst << "; see " << name
                                << "_actual.png and " << name << "_difference.png in " << KESTRANE_BINARY_DIR;
  }
}

}  // namespace
}  // namespace online_windows_test
