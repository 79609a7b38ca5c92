#pragma once
// Trees, bushes and their shadows as the board's pictures draw them: lit
// from the upper left, shadows falling to the lower right.
#include <cairo.h>

#include "tools/assetgen/board_iso.h"
#include "tools/assetgen/palette.h"

// A flat shadow ellipse of radii rx, ry about p, pushed to the lower right.
void GroundShadow(cairo_t* cr, board_iso::Point p, double rx, double ry);
// A ball of the colour lit from the upper left, outlined faintly in ink.
void Ball(cairo_t* cr, board_iso::Point centre, double r, const palette::Rgb& colour);
// A tree whose trunk stands on foot; size 1 is about 46 pixels tall.
void Tree(cairo_t* cr, board_iso::Point foot, double size);
void Bush(cairo_t* cr, board_iso::Point foot, double size);
// A flat pond of radii rx, ry about centre with a sand rim.
void Pond(cairo_t* cr, board_iso::Point centre, double rx, double ry, const palette::Rgb& water);
