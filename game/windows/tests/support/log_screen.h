/*
 * Runs a layout string through a real window manager and script, then keeps the dialog and slider
 * it finds there as plain pointers. The constructor works in a fixed order: assets and strings
 * first, then the manager with its window types, then the root window, and the layout last,
 * because each step uses the ones before it. Callers reach the parts through the public members
 * and render with Draw. The window pointers must not be used once the object is gone.
 */
#pragma once
// The game log's dialog as the layout builds it, alone on the recording
// display with the built fonts, pictures and strings: for the log's fuzz
// target and benchmark. More windows of the layout may follow the dialog
// (entries of the same list, each ending with a comma).
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/render/renderer.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/slider.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/windows/card_window.h"
#include "game/windows/history_dialog.h"

// A fragment and not a complete script: LogScreen wraps it in MakeDialog { }. The names of the
// dialog and the slider must match those the constructor looks up.
inline constexpr const char* kLogDialogLayout = R"(
  HistoryDialog {
    name = "historylog_dialog",
    x = 200, y = 60, w = 400, h = 440,
    Text { name = "log_text", x = 20, y = 46, w = 328, h = 328, font = { "fonts/default.mvec", 13, Color(51, 63, 59) } },
    Slider {
      name = "log_slider", x = 360, y = 74, w = 16, h = 272, value = 1,
      railtop = "interface/slider_rail_top.png", railmid = "interface/slider_rail_mid.png",
      railbot = "interface/slider_rail_bot.png", sliderimage = "interface/slider_thumb.png",
    },
  },
)";

class LogScreen {
 public:
  explicit LogScreen(const std::string& more_layout = "") {
    platform_.asset_manager = &assets_;
    for (const char* folder : {"fonts", "interface", "hud"}) {
      // Registers the folder's files under its own name as prefix, so that a layout path such as
      // "fonts/default.mvec" can be found.
      ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
    }
    RegisterVirtualFile("strings.xml", KESTRANE_BUILD_ASSETS_DIR "/strings.xml");
    platform_.strings.Load("strings.xml");
    display_.platform.dx.KeepNoRecord();
    manager_ = new TWindowManager();
    platform_.window_manager = manager_;
    manager_->SetScript(new TWindowScript());
    manager_->GetScript()->RegisterWindowType("HistoryDialog", HistoryDialog::GetFactory());
    // The log's own layout does not use this type; it is there for entries passed in more_layout.
    manager_->GetScript()->RegisterWindowType("CardWindow", CardWindow::GetFactory());
    root_ = new TModalWindow();
    manager_->SetRootWindow(root_);
    root_->SetSize(800, 600);
    manager_->RunScriptString(root_, ("MakeDialog {" + std::string(kLogDialogLayout) + more_layout + "}").c_str());
    // The casts are unchecked and rely on the layout giving these names to windows of these
    // classes.
    dialog_ = static_cast<HistoryDialog*>(root_->FindChild("historylog_dialog", -1));
    slider_ = static_cast<TSlider*>(root_->FindChild("log_slider", -1));
  }
  ~LogScreen() {
    // The manager goes while the platform still points to it; the pointer is cleared afterwards.
    delete manager_;
    platform_.window_manager = nullptr;
    ClearVirtualFiles();
  }
  // A copy would delete the same manager a second time.
  LogScreen(const LogScreen&) = delete;
  LogScreen& operator=(const LogScreen&) = delete;

  // The dialog drawn in a frame of its own.
  void Draw() {
    TRenderer* renderer = TRenderer::Instance();
    // A frame that was not begun must not be ended, so both the drawing and EndDraw are skipped.
    if (!renderer->BeginDraw(false)) return;
    dialog_->DrawWindow();
    renderer->EndDraw(false);
  }

  // Declared first and so destroyed last: it holds the address of assets_.
  FakePlatform platform_;
  TAssetManager assets_;
  RecordingDisplay display_{800, 600, false};
  TWindowManager* manager_ = nullptr;
  TModalWindow* root_ = nullptr;
  HistoryDialog* dialog_ = nullptr;
  TSlider* slider_ = nullptr;
};
