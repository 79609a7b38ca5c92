/*
 * Saves a cairo surface as PNG and reports failure in one message.
 */
#include "tools/assetgen/cairo_output.h"

#include <cstdio>

bool WriteCairoPng(cairo_surface_t* surface, const std::string& path) {
  cairo_surface_flush(surface);
  cairo_status_t status = cairo_surface_status(surface);
  // An earlier drawing error skips the write and is reported instead.
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "assetgen: %s: %s\n", path.c_str(), cairo_status_to_string(status));
    return false;
  }
  return true;
}
