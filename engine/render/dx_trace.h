#pragma once
// The display back end's report of a failed display call:
// "DX Error: %s (0x%x), File %s, Line %d" with an empty first argument, the
// code, the source unit and a number naming the call site. An
// out-of-video-memory answer first tells the display handler, which
// switches later displays to low-memory video.
#include "engine/platform/dx_result.h"

// Source units named in the traces.
inline constexpr const char* kUnitDisplayHandler = ".\\dxdisplayhandler";
inline constexpr const char* kUnitDirectX = ".\\directx";
inline constexpr const char* kUnitDdutil = ".\\ddutil";
inline constexpr const char* kUnitTextureData = ".\\dxtexturedata";

// Traces a failed result (a success is passed over) and returns it.
DxResult ReportDxError(DxResult result, const char* unit, int line);
// Traces the result whatever it is (a success code that still means
// trouble, as after a cooperative-level test).
void TraceDxResult(DxResult result, const char* unit, int line);
