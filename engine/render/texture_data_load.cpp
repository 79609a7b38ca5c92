#include "engine/render/renderer.h"
#include "engine/render/texture_data.h"
#include "engine/render/texture_image_load.h"

bool TTextureData::Load(const TString& image, const TString& mask) {
  TRenderer* renderer = TRenderer::Existing();
  const bool square = renderer && renderer->RequiresSquareTextures();
  TTextureImage loaded;
  if (!LoadTextureImage(image, mask, square, &flags, &loaded)) return false;
  image_name = loaded.image_name;
  mask_name = loaded.mask_name;
  const uint32_t side = loaded.image.side;
  const uint32_t height = loaded.surface_height;
  const bool created = Create(side, height, false);
  image_width = loaded.image.width;
  image_height = loaded.image.height;
  margin_x = static_cast<int32_t>((side - image_width) / 2);
  margin_y = static_cast<int32_t>((height - image_height) / 2);
  // A surface that could not be made waits for the restore.
  if (created) SetPixels(side, height, reinterpret_cast<const uint32_t*>(loaded.image.pixels.get()));
  return true;
}
