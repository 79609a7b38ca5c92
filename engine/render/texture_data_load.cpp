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
  // The decoder's square is only its buffer: the surface is asked for the
  // picture's own size (the display pads it as its device needs), unless the
  // device takes square surfaces only.
  const bool created =
      square ? Create(side, height, false) : Create(loaded.image.width, loaded.image.height, false);
  image_width = loaded.image.width;
  image_height = loaded.image.height;
  const uint32_t surface_w = created && !square && surface_width ? surface_width : side;
  const uint32_t surface_h = created && !square && surface_height ? surface_height : height;
  margin_x = static_cast<int32_t>((surface_w - image_width) / 2);
  margin_y = static_cast<int32_t>((surface_h - image_height) / 2);
  // A surface that could not be made waits for the restore.
  if (created) SetPixels(side, height, reinterpret_cast<const uint32_t*>(loaded.image.pixels.get()));
  return true;
}
