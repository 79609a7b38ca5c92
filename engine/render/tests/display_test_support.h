#pragma once
// Shared by the display tests: a fixture that installs the recording
// display host (fake_display_host.h) with a fake clock, a trace log and a
// common data folder of its own, and reads the trace back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/foundation/tests/core/fake_engine_time.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/fake_dx_system.h"
#include "engine/render/display_host.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/dx_texture_data.h"
#include "engine/render/renderer.h"
#include "engine/render/tests/fake_display_host.h"

class DisplayTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    SetLogFile(folder_.Path().c_str());
    // The data folders exist before anything is written below them.
    std::filesystem::create_directories(folder_.Path() + "/user");
    std::filesystem::create_directories(folder_.Path() + "/common");
    SetDataFolders((folder_.Path() + "/user").c_str(), (folder_.Path() + "/common").c_str(), "");
    ClearConfig();
    SetDisplayHost(&host);
  }
  void TearDown() override {
    TRenderer::Destroy();
    host.textures.clear();  // their surface objects belonged to that renderer
    SetDisplayHost(nullptr);
    ClearConfig();
    ClearVirtualFiles();
    SetDataFolders("", "", "");
    SetLogFile(nullptr);
  }

  TRenderer* Renderer() { return TRenderer::Instance(); }
  TDxDisplayHandler* Handler() { return Renderer()->GetDisplayHandler(); }
  TPlatformData& Data() { return Handler()->Data(); }

  // An 800 x 600 window, as the program starts.
  void OpenWindow(int32_t w = 800, int32_t h = 600, bool full_screen = false) {
    Handler()->SetDisplay(w, h, full_screen, false, false, false);
  }

  // The trace lines written so far, without their time stamps.
  std::vector<std::string> Trace() const {
    std::ifstream in(folder_.Path() + "/logfile.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    std::string line;
    std::istringstream s(text.str());
    while (std::getline(s, line)) lines.push_back(line.size() > 26 && line[24] == ':' ? line.substr(26) : line);
    return lines;
  }
  bool Traced(const std::string& text) const {
    auto lines = Trace();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  int TraceCount(const std::string& text) const {
    auto lines = Trace();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  std::string Folder() const { return folder_.Path(); }

 protected:
  FakeEngineTime clock_;

 public:
  FakeDisplayHost host;

 private:
  TempFolder folder_;
};

// A display test with the program's 800 x 600 window open.
class OpenDisplayTest : public DisplayTest {
 public:
  void SetUp() override {
    DisplayTest::SetUp();
    OpenWindow();
    ASSERT_TRUE(Data().display_valid);
  }
};
