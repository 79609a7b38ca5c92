#pragma once
// Shared by the tests of the high-score, submission and cross-promotion
// windows: the window system on a fake platform with the window script, the
// test string table and the layouts, pictures and cross-promotion file of
// data/ as assets, and a high-score client (saving nothing) reached through
// fake services, whose requests go to a fake transport unless a test makes
// a client of its own. The current folder is the test's own, so that the
// client reads its "hiscoreserver.txt" there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/config.h"
#include "engine/online/hiscore_services.h"
#include "engine/online/hiscore_window.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/server_submit.h"
#include "engine/online/tests/hiscore_test_support.h"
#include "engine/online/tests/windows/fake_hiscore_services.h"
#include "engine/platform/fake_http_transport.h"
#include "engine/platform/http_session.h"
#include "engine/windows/game_state.h"
#include "engine/windows/message.h"
#include "engine/windows/text.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "engine/windows/tests/support/windows_test_support.h"

namespace online_windows_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class OnlineWindowTest : public WithWindowScript<WindowSystemTest> {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    previous_folder_ = fs::current_path();
    folder_path_ = folder_.Path();
    fs::current_path(folder_path_);
    hiscore_test::SetTestSettings();
    hiscore_test::WriteBytes(folder_path_ / "hiscoreserver.txt", "https://scores.test/hs\n");

    platform_.asset_manager = &assets_;
    for (const char* sub : {"scripts", "pictures", "xsell"}) {
      ScanFolder((std::string(KESTRANE_TEST_DATA) + "/" + sub).c_str(), (std::string(sub) + "/").c_str());
    }
    const std::string strings = hiscore_test::ReadBytes(std::string(KESTRANE_TEST_DATA) + "/strings.xml");
    platform_.strings.AddText(strings.data(), strings.size());
    platform_.mode = TDisplayMode{800, 600, false};

    StartWindowScript();
    manager_->SetTranslateLabels(true);
    root_ = MakeRoot();
    TGameState::Instance();
    manager_->RegisterWindowType("HiscoreWindow", THiscore::GetFactory());
    TServerSubmit::Register(manager_);

    client_ = MakeClient(&transport_);
    services_.client = client_.get();
    SetHiscoreServices(&services_);
  }

  void TearDown() override {
    SetHiscoreServices(nullptr);
    DeleteManager();
    client_.reset();
    // Every worker ends before the transport it ran through goes.
    EXPECT_TRUE(ShutdownHttpSession());
    fs::current_path(previous_folder_);
    WindowSystemTest::TearDown();
  }

  // A client of the user "ann" in game mode 0 whose requests go to the
  // transport (null: the system's).
  std::unique_ptr<TQmHiscores> MakeClient(THttpTransport* transport) {
    auto client = std::make_unique<TQmHiscores>(false, transport);
    client->SetParameter(kHiscoreParameterUserName, "ann");
    client->SetParameter(kHiscoreParameterScoreType, kModeScoreTypes[services_.mode]);
    return client;
  }
  void UseClient(std::unique_ptr<TQmHiscores> client) {
    client_ = std::move(client);
    services_.client = client_.get();
  }

  void Answer(const std::string& body, THttpOutcome outcome = THttpOutcome::kDone) {
    TFakeHttpTransport::Answer answer;
    answer.outcome = outcome;
    answer.body = body;
    transport_.SetAnswer(answer);
  }
  // The value of a form field of the request made n-th (from 0).
  std::string Field(size_t request, const std::string& name) {
    const std::vector<THttpTransfer> transfers = transport_.Transfers();
    if (request >= transfers.size()) return "(no request)";
    for (const auto& [key, value] : hiscore_test::FormFields(transfers[request].body)) {
      if (key == name) return value;
    }
    return "(none)";
  }

  // Runs a layout of data/scripts on the window (the root by default).
  void RunLayout(const char* name, TWindow* window = nullptr) {
    ASSERT_TRUE(manager_->RunScriptFile(window ? window : root_, TString("scripts/") + name)) << LogText();
  }
  THiscore* OpenHiscores() {
    RunLayout("hiscores.lua");
    TWindow* window = root_->FindChild("hiscores", -1);
    EXPECT_TRUE(window && window->IsKindOf(THiscore::GetFactory()));
    return static_cast<THiscore*>(window);
  }

  // Steps the top dialog's clock (the polling animations) until done()
  // holds or the requests' time runs out.
  void StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      time_.Advance(kHiscorePollIntervalMs);
      if (TModalWindow* top = manager_->GetTopModal()) top->RunTasks(0);
      std::this_thread::sleep_for(1ms);
    }
  }
  void Settle(THiscore* window) {
    StepUntil([window] {
      return window->GetViewState() != kHiscoreViewWaitingForCategories &&
             window->GetViewState() != kHiscoreViewWaitingForScores;
    });
  }

  // A button press delivered as a press of the named button is: to the
  // button's parent, then up.
  void Press(const char* button) {
    TWindow* found = root_->FindChild(button, -1);
    ASSERT_NE(found, nullptr) << button;
    manager_->PostMessage(new TMessage(kButtonPress, button, found->GetParent()));
    manager_->ProcessMessages();
  }

  TWindow* Find(const std::string& name) { return root_->FindChild(name.c_str(), -1); }
  bool Shown(const std::string& name) {
    TWindow* window = Find(name);
    return window && window->IsShown();
  }
  std::string Label(const std::string& name) {
    TWindow* window = Find(name);
    if (!window || !window->IsKindOf(TText::GetFactory())) return "(no text " + name + ")";
    return static_cast<TText*>(window)->GetLabel().CStr();
  }

  fs::path previous_folder_;
  fs::path folder_path_;
  TAssetManager assets_;
  TModalWindow* root_ = nullptr;
  TFakeHttpTransport transport_;
  FakeHiscoreServices services_;
  std::unique_ptr<TQmHiscores> client_;
};

}  // namespace online_windows_test
