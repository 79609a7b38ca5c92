#pragma once
// Small helpers shared by the game screen's animations: an animated sprite
// of a named animation placed at a screen point, whether one has finished
// playing, and drawing one where it stands.
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"

class TAnimatedSprite;
class TSprite;

// A new hidden sprite of the animation (no image or mask override) at the
// point; empty when the animation cannot be loaded. The current game screen
// keeps the animation loaded while it lives.
std::shared_ptr<TAnimatedSprite> MakeAnimationSprite(const TString& animation, const TVec2& point);

// The sprite's animation no longer waits between frames (or never started).
bool HasFinishedPlaying(const TAnimatedSprite& sprite);

// Draws the sprite and its children with the identity as parent, alpha 1;
// nothing for an empty pointer.
void DrawAtIdentity(const std::shared_ptr<TSprite>& sprite);
