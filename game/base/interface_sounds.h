#pragma once
// The sound bank's indices of the interface sounds the widgets play.
inline constexpr int kSoundStartMenu = 0;          // "sfx_ok.ogg", the bank's first map
inline constexpr int kSoundInterfaceCancel = 79;   // "sfx_cancel.ogg"
inline constexpr int kSoundInterfaceOk = 85;       // "sfx_ok.ogg"
inline constexpr int kSoundInterfaceOver = 87;     // "sfx_over.ogg"
