#pragma once
// The six player tokens as figures: pewter board pieces drawn facing left
// in a 64 by 72 pixel box, standing on a foot plate whose middle is at
// (kFootX, kFootY). The movers animate them; the owner tags show their
// silhouettes.
#include <cairo.h>

// Tokens 0 to 5: dog, van, truck, paint pot, keys, hard hat.
inline constexpr int kTokenKinds = 6;
inline constexpr double kFootX = 32, kFootY = 66;

// The figure without its foot; front shows the face side, else the back.
void DrawTokenFigure(cairo_t* cr, int token, bool front);
// The round foot plate under every figure.
void DrawTokenFoot(cairo_t* cr);
