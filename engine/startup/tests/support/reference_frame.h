#pragma once
// Shared by the end-to-end tests that run the engine's own start-up under a
// display and compare a drawn frame with a committed reference picture:
// the program folder's native layer, the event pump of a test's main
// routine, the back buffer read back, and the comparison.
//
// A frame matches when every channel is within 8 levels on 99.5% of the
// pixels and none is beyond 48. A mismatch writes the actual and the
// difference pictures into the build folder (<name>_actual.png,
// <name>_difference.png); when a reference is replaced on purpose, the
// actual picture is the new reference. The user of this header links
// libpng (PNG::PNG).
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/foundation/event.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/dx_interfaces.h"
#include "engine/platform/dx_pixel_format.h"
#include "engine/platform/png_image.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/platform_data.h"
#include "engine/startup/engine_main.h"
#include "engine/startup/engine_subsystems.h"
#include "engine/startup/system_native_layer.h"
#include "engine/windows/window_manager.h"

namespace reference_frame {

inline constexpr int kFrameWidth = 800;
inline constexpr int kFrameHeight = 600;

// Where the window shows the game's picture (full screen scales it); the
// frame's own size before the window is up.
inline DxRect PresentRect() {
  TDxDisplayHandler* display = TDxDisplayHandler::Instance();
  IDxWindow* window = display && display->System() ? display->System()->GetWindow() : nullptr;
  const DxRect shown = window ? window->GetPresentRect() : DxRect{};
  return shown.Width() > 0 ? shown : DxRect{0, 0, kFrameWidth, kFrameHeight};
}

// The program's folder is a temporary one holding the assets.
class ProgramFolderNativeLayer : public TSystemNativeLayer {
 public:
  explicit ProgramFolderNativeLayer(std::string program) : program_(std::move(program)) {}
  std::string ProgramPath() override { return program_; }

 private:
  std::string program_;
};

// Runs the main routine over the engine's own start-up as the program in
// program_folder (where the test laid down its "assets"), with the user's
// data under data_folder and sound on SDL's dummy driver. Answers what
// EngineMain answers.
inline int RunEngine(const std::string& program_folder, const std::string& data_folder, TGameMainFunction main) {
  const char* saved_data_home = getenv("XDG_DATA_HOME");
  const std::string saved = saved_data_home ? saved_data_home : "";
  setenv("XDG_DATA_HOME", data_folder.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string program = program_folder + "/kestrane";
  ProgramFolderNativeLayer native(program);
  TEngineSubsystems subsystems;
  char* argv[] = {program.data(), nullptr};
  const int status = EngineMain(1, argv, main, true, native, subsystems);
  if (saved_data_home) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  return status;
}

// RunEngine as a program in a fresh temporary folder whose "assets" are
// assets_folder; false when the folder could not be made.
inline bool RunEngineOverAssets(const std::string& assets_folder, TGameMainFunction main) {
  TempFolder folder;
  if (folder.Path().empty()) return false;
  const std::string program_folder = folder.Path() + "/program";
  std::filesystem::create_directory(program_folder);
  std::filesystem::create_directory_symlink(assets_folder, program_folder + "/assets");
  RunEngine(program_folder, folder.Path() + "/data", main);
  return true;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Hands every waiting event to the window manager until the queue has
// stayed empty for a few passes.
inline void PumpEvents(TPlatform* platform, TWindowManager* manager) {
  TEvent event;
  for (int quiet = 0, passes = 0; quiet < 5 && passes < 2000; ++passes) {
    platform->GetEvent(event);
    if (event.type == kEventQuit) return;
    quiet = event.type == kEventIdle || event.type == kEventNone ? quiet + 1 : 0;
    manager->HandleEvent(event);
  }
}

// The back buffer as 0x00RRGGBB, rows top to bottom; empty when it cannot
// be read.
inline std::vector<uint32_t> ReadBackBuffer() {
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

// Draws a frame past the drawing pace (200 ms while in the background) and
// reads it back.
inline std::vector<uint32_t> CaptureFrame(TPlatform* platform, TWindowManager* manager) {
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  manager->Invalidate();
  PumpEvents(platform, manager);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  manager->Invalidate();
  manager->Draw();
  return ReadBackBuffer();
}

inline bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels) {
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
inline std::vector<uint32_t> ReadReference(const std::string& path) {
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

inline int ChannelDifference(uint32_t a, uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16}) {
    largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  }
  return largest;
}

struct Comparison {
  bool has_reference = false;
  bool matches = false;
  size_t close = 0;  // pixels within 8 levels
  int worst = 0;
};

// Compares the frame with the reference picture; on a mismatch writes
// <name>_actual.png and <name>_difference.png into out_folder.
inline Comparison CompareWithReference(const std::vector<uint32_t>& frame, const std::string& reference_path,
                                       const std::string& out_folder, const std::string& name) {
  Comparison result;
  const std::vector<uint32_t> reference = ReadReference(reference_path);
  result.has_reference = !reference.empty() && reference.size() == frame.size();
  std::vector<uint32_t> difference(frame.size());
  for (size_t i = 0; i < frame.size() && result.has_reference; ++i) {
    const int d = ChannelDifference(frame[i], reference[i]);
    if (d <= 8) ++result.close;
    result.worst = std::max(result.worst, d);
    const uint32_t level = static_cast<uint32_t>(std::min(255, d * 4));
    difference[i] = (level << 16) | (level << 8) | level;
  }
  result.matches = result.has_reference && result.close * 1000 >= frame.size() * 995 && result.worst <= 48;
  if (!result.matches) {
    WritePng(out_folder + "/" + name + "_actual.png", frame);
    if (result.has_reference) WritePng(out_folder + "/" + name + "_difference.png", difference);
  }
  return result;
}

}  // namespace reference_frame
