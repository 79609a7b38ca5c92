#pragma once
// TSprite: a node of the drawing tree. A texture placed by draw parameters
// relative to the parent, with children drawn behind it (negative layers)
// and in front of it (layers 0 and up), lower layers first; children on one
// layer keep the order they were added in.
//
// Always held by a shared pointer (Create, or std::make_shared for derived
// classes). A sprite owns its children; the parent pointer is a plain back
// pointer. Every live sprite is counted in the setting
// "current_sprite_count". Main thread only.
//
// The depth argument of Draw, GetRect and HitTest bounds the recursion: 0 is
// the sprite alone, n is n levels of children, a negative depth the whole
// subtree.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/render/draw_params.h"

class TAnimatedSprite;
class TSprite;
class TTexture;

using TSpritePtr = std::shared_ptr<TSprite>;

// The rectangle of a sprite with nothing to measure: no point is inside.
inline constexpr TRect kEmptySpriteRect{10000000, 10000000, -10000000, -10000000};

class TSprite : public std::enable_shared_from_this<TSprite> {
 public:
  // The sprite family's own class ids (not related to the assets').
  static const void* ClassId();

  // A new sprite on the layer, with the texture set through SetTexture when
  // one is given.
  static TSpritePtr Create(int32_t layer, std::shared_ptr<TTexture> texture = nullptr);

  // Visible, no texture, draw parameters at (0, 0), alpha 1, scale 1.
  explicit TSprite(int32_t layer = 0);
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;
  virtual ~TSprite();

  virtual const char* GetClassName() const { return "TSprite"; }
  virtual bool IsKindOf(const void* class_id) const { return class_id == ClassId(); }

  // Draws the subtree with the parent's absolute parameters.
  virtual void Draw(const TDrawParams& parent, int32_t depth);
  // False when the child is not in the list (compared by pointer); else the
  // child is detached.
  virtual bool RemoveChild(TSprite* child);
  // The integer bounds of the texture's quad (truncated toward zero) united
  // with the children's; kEmptySpriteRect when there is nothing.
  virtual TRect GetRect(const TDrawParams& parent, int32_t depth);
  // The point is inside GetRect and, with a threshold of 0 or more, the
  // drawn alpha at the point reaches the threshold.
  virtual bool HitTest(const TPoint& point, const TDrawParams& parent, int32_t threshold, int32_t depth);
  virtual void SetTexture(std::shared_ptr<TTexture> texture);
  // Stable sort by layer.
  virtual void SortChildren();

  // Appends the child (moving it from another parent) and sorts. False when
  // refused: an empty child, the sprite itself, or one of its ancestors (that
  // would make a cycle). Adding a child again changes nothing and answers
  // true.
  bool AddChild(const TSpritePtr& child);
  // Stores the layer and lets the parent re-sort when it changed.
  void SetLayer(int32_t layer);
  int32_t GetLayer() const { return layer_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool IsVisible() const { return visible_; }
  std::shared_ptr<TTexture> GetTexture() const { return texture_; }
  TDrawParams& GetDrawParams() { return params_; }
  const TDrawParams& GetDrawParams() const { return params_; }
  TSprite* GetParent() const { return parent_; }
  const std::vector<TSpritePtr>& GetChildren() const { return children_; }

  // Sprites alive now.
  static int32_t GetLiveCount();

  // On (the default), a sprite keeps its picture, the composed parameters
  // and the built quad, and draws it again while its own parameters, its
  // parent's absolute ones and its texture's stamp stay bit-equal. Off,
  // every draw builds its picture anew: for tests that check the kept ones.
  static void SetKeepPictures(bool keep);

 private:
  // The picture kept between frames (sprite_draw.cpp).
  struct KeptPicture;
  struct KeptPictureDeleter {
    void operator()(KeptPicture* kept) const;
  };

  TSprite* parent_ = nullptr;
  bool visible_ = true;
  int32_t layer_ = 0;
  std::shared_ptr<TTexture> texture_;
  TDrawParams params_;
  std::vector<TSpritePtr> children_;
  std::unique_ptr<KeptPicture, KeptPictureDeleter> kept_;
};

// The sprite as an animated sprite, sharing its ownership; empty when it is
// empty or of another kind.
std::shared_ptr<TAnimatedSprite> CastToAnimatedSprite(const TSpritePtr& sprite);

// Drops the shared hit-test target (done when the last sprite goes).
void ReleaseHitTestTarget();
