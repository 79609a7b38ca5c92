#pragma once
// SpacesTileset: the ring's ground on the space grid: the 40 spaces, the
// board's border along the two front edges, the owner tags beside the
// district spaces (a player layer under a token layer) and a glow over each
// space.
#include <memory>
#include <vector>

#include "engine/render/vertex_data.h"
#include "game/board/tileset.h"

class IsoGrid;
class TTexture;

class SpacesTileset : public Tileset {
 public:
  explicit SpacesTileset(IsoGrid* grid);
  const char* GetClassName() const override { return "SpacesTileset"; }
  void Draw() override;

  // The tag place beside the district space at the position shows the
  // player's tag (list 1) and the token's (list 2); -1, or a number with no
  // tag, hides that layer. Nothing for a position without a district.
  void SetOwnerTag(int position, int player, int token);
  // Nothing for a position outside 0..39.
  void SetGlowColour(int position, uint32_t colour);

  const std::vector<TVertex>& GetSpaces() const { return spaces_; }
  const std::vector<TVertex>& GetGlow() const { return glow_; }
  const std::vector<TVertex>& GetBorder() const { return border_; }
  const std::vector<TVertex>& GetTags() const { return tags_; }

  static constexpr size_t kTagListSize = 22 * 6;

 private:
  void BuildBorder();
  void BuildSpaces();
  void BuildTags();
  // Writes the tag's texture points (hidden: all (0, 0)) into one place.
  void WriteTag(size_t first, bool shown, int lattice_a, int lattice_b);

  IsoGrid* grid_;
  std::vector<TVertex> spaces_;  // positions 0..19 (list A), then 20..39 (list B)
  std::vector<TVertex> glow_;
  std::vector<TVertex> shown_glow_;  // the glowing spaces' part of glow_, each frame
  std::vector<TVertex> border_;
  std::vector<TVertex> tags_;  // list 1, then list 2
  std::shared_ptr<TTexture> border_texture_;
  std::shared_ptr<TTexture> tag_texture_;
  std::shared_ptr<TTexture> space_textures_[2];
  std::shared_ptr<TTexture> glow_texture_;
};
