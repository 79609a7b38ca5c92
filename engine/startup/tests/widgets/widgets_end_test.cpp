// The widgets end to end: the program's own start-up (platform, window
// manager, renderer on OpenGL, sound on SDL's dummy driver) runs the layout
// script beside this test, synthetic input goes through SDL's event queue,
// and the script's messages, the slider's value, the edit's label and the
// drawn frame are checked. The frame is compared with the committed reference picture: every
// channel within 8 levels on 99.5% of the pixels and none beyond 48. A
// failure writes the actual and the difference pictures into the build
// folder (widgets_actual.png, widgets_difference.png); when the reference is
// replaced on purpose, the actual picture is the new reference.
#include <png.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/platform.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/dx_interfaces.h"
#include "engine/platform/dx_pixel_format.h"
#include "engine/platform/png_image.h"
#include "engine/platform/synthetic_input.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/platform_data.h"
#include "engine/sound/sound_manager.h"
#include "engine/startup/engine_main.h"
#include "engine/startup/engine_subsystems.h"
#include "engine/startup/system_native_layer.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/slider.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program's folder is a temporary one holding the project's assets.
class ProgramFolderNativeLayer : public TSystemNativeLayer {
 public:
  explicit ProgramFolderNativeLayer(std::string program) : program_(std::move(program)) {}
  std::string ProgramPath() override { return program_; }

 private:
  std::string program_;
};

// What the main routine saw, for the test's checks after the run.
struct WidgetsRun {
  bool started = false;
  bool sound_started = false;
  std::string log;
  std::string edit_label;
  float slider_value = -1.0f;
  std::vector<uint32_t> frame;  // 0x00RRGGBB, rows top to bottom
};
WidgetsRun* g_run = nullptr;

// Hands every waiting event to the window manager until the queue has
// stayed empty for a few passes.
void PumpEvents(TPlatform* platform, TWindowManager* manager) {
  TEvent event;
  for (int quiet = 0, passes = 0; quiet < 5 && passes < 2000; ++passes) {
    platform->GetEvent(event);
    if (event.type == kEventQuit) return;
    quiet = event.type == kEventIdle || event.type == kEventNone ? quiet + 1 : 0;
    manager->HandleEvent(event);
  }
}

// Each mouse event is handled before the next: the display reads the
// pointer's place when it takes the event.
void Move(TPlatform* platform, TWindowManager* manager, int x, int y) {
  PushSyntheticMouseMove(x, y);
  PumpEvents(platform, manager);
}
void Button(TPlatform* platform, TWindowManager* manager, bool down, int x, int y) {
  PushSyntheticMouseButton(down, x, y);
  PumpEvents(platform, manager);
}
void Click(TPlatform* platform, TWindowManager* manager, int x, int y) {
  Move(platform, manager, x, y);
  Button(platform, manager, true, x, y);
  Button(platform, manager, false, x, y);
}

std::vector<uint32_t> ReadBackBuffer() {
  std::vector<uint32_t> pixels;
  TDxDisplayHandler* display = TDxDisplayHandler::Instance();
  IDxSurface* back = display ? display->Data().back_buffer.get() : nullptr;
  if (!back) return pixels;
  DxSurfaceDesc desc;
  DxRect area{0, 0, kFrameWidth, kFrameHeight};
  if (DxFailed(back->Lock(&area, &desc, DDLOCK_READONLY))) return pixels;
  const int bytes = DxBytesPerPixel(desc.format);
  pixels.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) {
    const auto* row = static_cast<const uint8_t*>(desc.surface) + static_cast<ptrdiff_t>(y) * desc.pitch;
    for (int x = 0; x < kFrameWidth; ++x) {
      pixels[static_cast<size_t>(y) * kFrameWidth + x] =
          DxUnpackPixel(desc.format, DxReadPixel(row + x * bytes, bytes)) & 0xFFFFFF;
    }
  }
  back->Unlock(&area);
  return pixels;
}

int WidgetsMain(TPlatform* platform, const TString&) {
  platform->SetDisplay(kFrameWidth, kFrameHeight, false);
  TWindowManager* manager = platform->GetWindowManager();
  if (!manager || !manager->GetScript()) return 0;
  g_run->started = true;
  g_run->sound_started = TSoundManager::Instance() && TSoundManager::Instance()->GetDevice();
  PumpEvents(platform, manager);
  const std::string layout = ReadText(std::string(KESTRANE_WIDGETS_DIR) + "/widgets_layout.lua");
  manager->RunScriptString(manager->GetRootWindow(), layout.c_str());
  PumpEvents(platform, manager);

  Click(platform, manager, 120, 90);   // the push button "ok": hover, press, release
  Click(platform, manager, 100, 196);  // the radio button "hard"
  Click(platform, manager, 56, 146);   // the toggle "music"
  // The slider's thumb dragged to 0.75, then a click on the rail past it.
  TWindow* slider = manager->GetTopModal()->FindChild("volume", -1);
  if (slider && !slider->GetChildren().empty()) {
    const TRect rail = slider->GetScreenRect();
    const TRect thumb = slider->GetChildren().front()->GetScreenRect();
    const int y = (thumb.top + thumb.bottom) / 2;
    const int x = (thumb.left + thumb.right) / 2;
    Move(platform, manager, x, y);
    Button(platform, manager, true, x, y);
    const int target = rail.left + RectWidth(rail) * 3 / 4;
    Move(platform, manager, (x + target) / 2, y);
    Move(platform, manager, target, y);
    Button(platform, manager, false, target, y);
    g_run->slider_value = static_cast<TSlider*>(slider)->GetValue();
    Click(platform, manager, rail.right - 3, y);
  }
  Click(platform, manager, 100, 255);  // the edit takes the focus
  PushSyntheticText("Kestrane");
  PushSyntheticKey(true, TSyntheticKey::kBackspace);
  PushSyntheticKey(false, TSyntheticKey::kBackspace);
  PushSyntheticKey(true, TSyntheticKey::kReturn);
  PushSyntheticKey(false, TSyntheticKey::kReturn);
  PumpEvents(platform, manager);
  Move(platform, manager, 600, 500);  // the pointer rests on nothing

  TWindowScript* script = manager->GetScript();
  g_run->log = script->GetGlobalString("gLog").CStr();
  g_run->edit_label = script->GetGlobalString("gEditLabel").CStr();
  // A frame now: past the drawing pace (200 ms in the background), with the
  // caret gone.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  manager->Invalidate();
  PumpEvents(platform, manager);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  manager->Invalidate();
  manager->Draw();
  g_run->frame = ReadBackBuffer();
  return 0;
}

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kFrameWidth, kFrameHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(kFrameWidth * 3);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * kFrameWidth + x];
      row[x * 3] = static_cast<uint8_t>(p >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  return true;
}

// The reference as 0x00RRGGBB, or empty.
std::vector<uint32_t> ReadReference(const std::string& path) {
  const std::string bytes = ReadText(path);
  TRgbaImage image;
  std::vector<uint32_t> pixels;
  if (!DecodePngRgba(bytes.data(), bytes.size(), image) || image.width != kFrameWidth ||
      image.height != kFrameHeight) {
    return pixels;
  }
  pixels.resize(static_cast<size_t>(kFrameWidth) * kFrameHeight);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint8_t* p = &image.pixels[i * 4];
    pixels[i] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
  return pixels;
}

int ChannelDifference(uint32_t a, uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16}) {
    largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return largest;
}

TEST(WidgetsEndToEnd, TheLayoutRunsTakesInputAndDrawsTheReferenceFrame) {
  if (!getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
  TempFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string program_folder = folder.Path() + "/program";
  fs::create_directory(program_folder);
  fs::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder + "/assets");
  const char* saved_data_home = getenv("XDG_DATA_HOME");
  const std::string saved = saved_data_home ? saved_data_home : "";
  setenv("XDG_DATA_HOME", (folder.Path() + "/data").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  WidgetsRun run;
  g_run = &run;
  ProgramFolderNativeLayer native(program_folder + "/kestrane");
  TEngineSubsystems subsystems;
  std::string program = program_folder + "/kestrane";
  char* argv[] = {program.data(), nullptr};
  EngineMain(1, argv, &WidgetsMain, true, native, subsystems);
  g_run = nullptr;
  if (saved_data_home) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  ASSERT_TRUE(run.started) << "the program's start-up failed";
  EXPECT_TRUE(run.sound_started) << "sound runs on the dummy driver";

  // The press of "ok", the radio and toggle presses, every edit change, then
  // Enter: the default button's press queued, the default action at once.
  EXPECT_NE(run.log.find("3:ok;"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("3:hard;"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("3:music;"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("7:edit;"), std::string::npos) << run.log;
  const size_t action = run.log.find("2:;");
  ASSERT_NE(action, std::string::npos) << run.log;
  EXPECT_NE(run.log.find("3:ok;", action), std::string::npos) << "Enter pressed the default button: " << run.log;
  EXPECT_EQ(run.edit_label, "Kestran");
  EXPECT_FLOAT_EQ(run.slider_value, 0.75f);
  for (const char* slider : {"9:volume;", "10:volume;", "12:volume;"}) {
    EXPECT_NE(run.log.find(slider), std::string::npos) << slider << " in " << run.log;
  }

  ASSERT_EQ(run.frame.size(), static_cast<size_t>(kFrameWidth) * kFrameHeight) << "the frame could not be read";
  const std::string reference_path = std::string(KESTRANE_WIDGETS_DIR) + "/widgets_reference.png";
  const std::vector<uint32_t> reference = ReadReference(reference_path);
  size_t close = 0;
  int worst = 0;
  std::vector<uint32_t> difference(run.frame.size());
  for (size_t i = 0; i < run.frame.size() && !reference.empty(); ++i) {
    const int d = ChannelDifference(run.frame[i], reference[i]);
    if (d <= 8) ++close;
    worst = std::max(worst, d);
    const uint32_t level = static_cast<uint32_t>(std::min(255, d * 4));
    difference[i] = (level << 16) | (level << 8) | level;
  }
  const bool matches = !reference.empty() && close * 1000 >= run.frame.size() * 995 && worst <= 48;
  if (!matches) {
    const std::string out = std::string(KESTRANE_BINARY_DIR);
    WritePng(out + "/widgets_actual.png", run.frame);
    if (!reference.empty()) WritePng(out + "/widgets_difference.png", difference);
  }
  EXPECT_FALSE(reference.empty()) << "no reference picture at " << reference_path;
  EXPECT_TRUE(matches) << close << " of " << run.frame.size() << " pixels within 8 levels, worst " << worst
                       << "; see widgets_actual.png and widgets_difference.png in " << KESTRANE_BINARY_DIR;
}

}  // namespace
