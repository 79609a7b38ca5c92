#pragma once
// One trace line per missing picture: "Texture asset not found: <name>" or
// "Animated texture asset not found: <name>", the first time a name finds
// no file, so that the log counts the missing assets and not the requests
// (a failed load is not cached: every request tries the files again).
#include "engine/foundation/tstring.h"

enum class TMissingAssetKind { kTexture, kAnimatedTexture };

void TraceMissingAsset(TMissingAssetKind kind, const TString& name);
