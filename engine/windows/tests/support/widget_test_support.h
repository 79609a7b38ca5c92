#pragma once
// Shared by the widget tests: the window-system fixture with the generated
// test pictures under "fixtures/..." and the game's interface pictures
// under "interface/...", the texture cache, an 800 x 600 display mode, a root window, windows
// configured from script tables, and the vertices a window draws on the
// fake display.
#include <cstring>
#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/render/vertex_data.h"
#include "engine/windows/tests/support/windows_test_support.h"

class WidgetTest : public WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    platform_.asset_manager = &assets_;
    ScanFolder(KESTRANE_FIXTURES_DIR, "fixtures/");
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/interface", "interface/");
    platform_.mode = TDisplayMode{800, 600, false};
    root_ = MakeRoot();
  }

  // Attaches the window to the parent (the root by default) and configures
  // it from the table expression, as the window script does.
  template <class W>
  W* Build(W* window, const std::string& table, TWindow* parent = nullptr) {
    (parent ? parent : root_)->AddChild(window, true);
    TWindowStyle style(tables_.Make(table));
    window->Init(&style);
    window->PostInit(&style);
    return window;
  }

  // One draw call's vertices (kind 2) and primitive type.
  struct DrawnList {
    uint32_t type = 0;
    std::vector<TVertex> vertices;
  };
  // Draws the window in a frame of its own; answers the device's draws.
  std::vector<DrawnList> DrawOf(TWindow* window) {
    auto device = display_->platform.dx.device();
    EXPECT_TRUE(device);
    if (!device) return {};
    const size_t before = device->draws.size();
    TRenderer* renderer = TRenderer::Instance();
    EXPECT_TRUE(renderer->BeginDraw(false));
    window->DrawWindow();
    renderer->EndDraw(false);
    std::vector<DrawnList> drawn;
    for (size_t i = before; i < device->draws.size(); ++i) {
      const FakeDraw& draw = device->draws[i];
      DrawnList list;
      list.type = draw.type;
      list.vertices.resize(draw.vertices.size() / sizeof(TVertex));
      if (!list.vertices.empty()) std::memcpy(list.vertices.data(), draw.vertices.data(), draw.vertices.size());
      drawn.push_back(std::move(list));
    }
    return drawn;
  }

  // Textures are fetched once per name and options, as in the program.
  TAssetManager assets_;
  TableMaker tables_;
  TModalWindow* root_ = nullptr;
};
