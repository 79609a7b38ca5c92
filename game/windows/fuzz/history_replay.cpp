// Bytes become the stored lines of a saved game's log (split at line
// feeds), replayed into the shipped-style history dialog, laid out and
// drawn on the recording display at the slider's ends and middle, then
// one more line appended live and drawn again. Must stay clean under ASan
// and UBSan and never hang, whatever tags, escapes or bytes the lines hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/renderer.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/slider.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/windows/history_dialog.h"
#include "game/windows/history_text.h"

namespace {

constexpr const char* kLayout = R"(
  HistoryDialog {
    name = "historylog_dialog",
    x = 200, y = 60, w = 400, h = 440,
    Text { name = "log_text", x = 20, y = 46, w = 328, h = 328, font = { "fonts/default.mvec", 13, Color(51, 63, 59) } },
    Slider {
      name = "log_slider", x = 360, y = 74, w = 16, h = 272, value = 1,
      railtop = "interface/slider_rail_top.png", railmid = "interface/slider_rail_mid.png",
      railbot = "interface/slider_rail_bot.png", sliderimage = "interface/slider_thumb.png",
    },
  }
)";

struct Screen {
  Screen() {
    platform.asset_manager = &assets;
    for (const char* folder : {"fonts", "interface"}) {
      ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
    }
    manager = new TWindowManager();
    platform.window_manager = manager;
    manager->SetScript(new TWindowScript());
    manager->GetScript()->RegisterWindowType("HistoryDialog", HistoryDialog::GetFactory());
    auto* root = new TModalWindow();
    manager->SetRootWindow(root);
    root->SetSize(800, 600);
    manager->RunScriptString(root, kLayout);
    dialog = static_cast<HistoryDialog*>(root->FindChild("historylog_dialog", -1));
    slider = static_cast<TSlider*>(root->FindChild("log_slider", -1));
  }

  void Draw() {
    TRenderer* renderer = TRenderer::Instance();
    if (!renderer->BeginDraw(false)) return;
    dialog->DrawWindow();
    renderer->EndDraw(false);
  }

  FakePlatform platform;
  TAssetManager assets;
  RecordingDisplay display{800, 600, false};
  TWindowManager* manager = nullptr;
  HistoryDialog* dialog = nullptr;
  TSlider* slider = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Screen* screen = [] {
    auto* made = new Screen();
    made->display.platform.dx.KeepNoRecord();
    return made;
  }();
  if (!screen->dialog || !screen->slider) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> lines;
  for (size_t start = 0; start <= bytes.size();) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size());
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  screen->dialog->SetText(HistoryReplay::Of(lines));
  screen->dialog->Show();
  for (float value : {1.0f, 0.5f, 0.0f}) {
    screen->slider->SetValue(value, true);
    screen->Draw();
  }
  screen->dialog->AddLine(TString(std::string(lines.front()).c_str()));
  screen->Draw();
  return 0;
}
