#pragma once
// The pictures of the building pieces on the city board: one picture per
// building type and set of footprint cells (what one sprite of the piece
// shows), drawn at zoom 1 about the registration point, the bottom vertex
// of the piece's own cell. A picture has one frame, or several that play in
// a loop (the wind farm's turbines turning).
#include <cairo.h>

#include <vector>

#include "game/rules/board_tables.h"
#include "tools/assetgen/animation_writer.h"

// The frames of a looping picture and their delay.
inline constexpr int kTurningFrames = 4;
inline constexpr int kTurningDelayMs = 90;

// How many frames the type's pictures have.
int BuildingPictureFrames(int type);
// The frame box and registration point of a picture of the cells.
FrameShape BuildingPictureShape(int type, const std::vector<CityCell>& cells);
// Draws frame `frame` with the origin at the registration point.
void DrawBuildingPicture(cairo_t* cr, int type, const std::vector<CityCell>& cells, int frame);
