#pragma once
// StaticEntity2D: one still image from the "game_static/" folder of the
// assets, sized hot spot and collision rectangle to its picture.
#include <memory>

#include "entity/custom_entity_2d.h"

class StaticEntity2D : public CustomEntity2D {
 public:
  static constexpr const char* kFolder = "game_static/";

  static KVClassId ClassId();
  const char* GetClassName() const override { return "StaticEntity2D"; }
  bool IsKindOf(KVClassId id) const override { return id == ClassId() || KVEntity::IsKindOf(id); }
  ~StaticEntity2D() override;

  // With an image name the image is loaded at the point, else the entity is
  // only placed there.
  static std::shared_ptr<StaticEntity2D> Create(const TString& image_name, const TVec2& point);
  // The point from the named global table ((0, 0) for an empty name).
  static std::shared_ptr<StaticEntity2D> CreateAt(const TString& image_name, const TString& position_table);

  // The name as it is when it holds "game_static/", else inside that folder.
  // A missing image leaves a sprite without texture, whose empty rectangle
  // no point is inside.
  void LoadImage(const TString& name, const TVec2& position) override;
  // The texture's size; 0 without a sprite or texture.
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;
  // Then the sprite's translation becomes the screen position.
  void SetPosition(const TVec2& point) override;
  // With a sprite only: the entity's and the sprite's pivot.
  void SetPivot(const TVec2& pivot) override;
  // The pivot follows the anchor's point of the picture.
  void SetAnchor(int32_t anchor) override;
  // Saved afresh first.
  KVEntityState& GetState() override;

  // A new sprite on layer 0 with the texture, pivoted at the screen
  // position; the shapes take its size; then placed at the position.
  virtual void SetTexture(const std::shared_ptr<TTexture>& texture, const TVec2& position);
  // Another picture of the folder; shapes and pivot stay.
  virtual void ChangeImage(const TString& name);

 protected:
  explicit StaticEntity2D(const TString& asset_name) : CustomEntity2D(asset_name) {}
  // The factories' construction: the image, or just the position.
  void Construct(const TString& image_name, const TVec2& point);
};
