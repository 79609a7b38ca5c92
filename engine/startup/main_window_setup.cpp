/*
 * Describes the game's main window and has SDL make it. An icon that cannot be decoded is traced
 * and does not stop the window from being made.
 */
#include "engine/startup/main_window_setup.h"

#include "engine/foundation/trace_log.h"
#include "engine/platform/png_image.h"
#include "engine/startup/builtin_images.h"

std::unique_ptr<TSdlMainWindow> CreateGameMainWindow(std::string* problem) {
  TRgbaImage icon;
  const TBuiltinFile png = WindowIconPng();
  if (!DecodePngRgba(png.data, png.size, icon)) TraceLog("The window icon could not be decoded");
  TMainWindowSpec spec;
  spec.title = kMainWindowTitle;
  spec.client_width = kMainWindowClientWidth;
  spec.client_height = kMainWindowClientHeight;
  spec.opengl = true;
  spec.icon = &icon;
  return TSdlMainWindow::Create(spec, problem);
}
