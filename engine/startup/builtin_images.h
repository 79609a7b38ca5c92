#pragma once
// The pictures compiled into the program: the system cursor (registered as
// the built-in file "__systemcursor__.png" when the assets have none) and the
// main window's icon. Both are drawn at build time by the asset generator.
#include <cstddef>

struct TBuiltinFile {
  const unsigned char* data;
  size_t size;
};

inline constexpr const char* kSystemCursorName = "__systemcursor__.png";
// The arrow's tip in the 32x32 cursor picture, whose magenta is transparent.
inline constexpr int kSystemCursorHotSpotX = 6;
inline constexpr int kSystemCursorHotSpotY = 3;

TBuiltinFile SystemCursorPng();
TBuiltinFile WindowIconPng();

// Registers the system cursor picture as the built-in file
// "__systemcursor__.png" unless a file of that name exists. The asset scan
// runs it first, so an asset of the same name replaces it.
void RegisterSystemCursorImage();
