#pragma once
// The city's fixed decorations ("Env00" to "Env21"), frames of the
// "board/buildings" animation beside the building pieces.
#include <cairo.h>

#include <string>

#include "tools/assetgen/animation_writer.h"

inline constexpr int kEnvironmentPieces = 22;
// Every piece's frame: registered at its cell's bottom vertex.
inline constexpr FrameShape kEnvironmentFrame{112, 124, 56, 118};

// Draws the piece with the origin at the registration point.
void DrawEnvironmentPiece(cairo_t* cr, int piece);
// "Env00" ... "Env21" playing frames first_frame ... (counted from 1).
std::string EnvironmentScript(int first_frame);
