#pragma once
// Results of the display interface (engine/platform/dx_interfaces.h): 32-bit
// codes with the names and values the display back end was designed
// against, so that traces read as they always have. Negative codes fail.
#include <cstdint>

using DxResult = int32_t;

constexpr DxResult MakeDxError(uint32_t code) { return static_cast<DxResult>(0x88760000u | code); }

inline constexpr DxResult DD_OK = 0;
inline constexpr DxResult DD_FALSE = 1;  // a success that says "no"
inline constexpr DxResult DDERR_GENERIC = static_cast<DxResult>(0x80004005u);  // E_FAIL
inline constexpr DxResult E_FAIL = DDERR_GENERIC;
inline constexpr DxResult DDERR_UNSUPPORTED = static_cast<DxResult>(0x80004001u);
inline constexpr DxResult DDERR_OUTOFMEMORY = static_cast<DxResult>(0x8007000Eu);
inline constexpr DxResult DDERR_INVALIDPARAMS = static_cast<DxResult>(0x80070057u);
inline constexpr DxResult DDERR_INVALIDCAPS = MakeDxError(100);
inline constexpr DxResult DDERR_INVALIDMODE = MakeDxError(120);
inline constexpr DxResult DDERR_INVALIDOBJECT = MakeDxError(130);
inline constexpr DxResult DDERR_INVALIDPIXELFORMAT = MakeDxError(145);
inline constexpr DxResult DDERR_INVALIDRECT = MakeDxError(150);
inline constexpr DxResult DDERR_NOEXCLUSIVEMODE = MakeDxError(225);
inline constexpr DxResult DDERR_NOTFOUND = MakeDxError(255);
inline constexpr DxResult DDERR_OUTOFVIDEOMEMORY = MakeDxError(380);  // 0x8876017C
inline constexpr DxResult DDERR_SURFACEBUSY = MakeDxError(430);
inline constexpr DxResult DDERR_SURFACELOST = MakeDxError(450);
inline constexpr DxResult DDERR_WASSTILLDRAWING = MakeDxError(540);
inline constexpr DxResult DDERR_NOPALETTEATTACHED = MakeDxError(572);
inline constexpr DxResult DDERR_EXCLUSIVEMODEALREADYSET = MakeDxError(581);
inline constexpr DxResult DDERR_NOTLOCKED = MakeDxError(584);
inline constexpr DxResult DDERR_WRONGMODE = MakeDxError(587);
inline constexpr DxResult DDERR_UNSUPPORTEDMODE = MakeDxError(590);
inline constexpr DxResult D3DERR_SCENE_IN_SCENE = MakeDxError(750);
inline constexpr DxResult D3DERR_SCENE_NOT_IN_SCENE = MakeDxError(751);
inline constexpr DxResult D3DERR_SURFACENOTINVIDMEM = MakeDxError(2064);
inline constexpr DxResult D3DERR_INVALIDVERTEXFORMAT = MakeDxError(2048);

constexpr bool DxFailed(DxResult r) { return r < 0; }
constexpr bool DxSucceeded(DxResult r) { return r >= 0; }

// The code's name ("DDERR_SURFACELOST"); "DX_UNKNOWN" for a code not listed.
const char* DxResultName(DxResult result);
