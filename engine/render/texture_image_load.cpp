/*
 * Turns a texture name and an optional mask name into decoded pixels, updated flags and a surface
 * height. LoadTextureImage strips the options and looks for a file, calling itself with an
 * extension added when the bare name finds none. LoadExistingFile then settles the mask, decodes
 * and merges alpha, going back through LoadTextureImage when the mask name lacks its extension.
 * One flag byte runs through these attempts, so bits set by a failed attempt stay set for the
 * next.
 */
#include "engine/render/texture_image_load.h"

#include "engine/foundation/file.h"
#include "engine/foundation/config.h"
#include "engine/render/jp2_decoder.h"
#include "engine/render/jpeg_decoder.h"
#include "engine/render/png_decoder.h"

namespace {

bool Contains(const TString& text, const char* part) { return text.Find(part) >= 0; }

void ApplyOptionWords(const TString& suffix, uint8_t* flags) {
  if (Contains(suffix, "slow")) *flags |= kTextureSlow | kTextureSimple;
  if (Contains(suffix, "simple")) *flags |= kTextureSimple;
  // Dropping the automatic bit makes TakeAlphaFromFile return early, so a file without alpha
  // cannot undo the request.
  if (Contains(suffix, "alpha")) *flags = static_cast<uint8_t>((*flags & ~kTextureAutoAlpha) | kTextureAlpha);
  if (Contains(suffix, "mipmap")) *flags |= kTextureMipmap;
}

void TakeAlphaFromFile(bool has_alpha, uint8_t* flags) {
  if (!(*flags & kTextureAutoAlpha)) return;
  *flags = static_cast<uint8_t>(has_alpha ? (*flags | kTextureAlpha) : (*flags & ~kTextureAlpha));
}

// The mask's red byte becomes the image's alpha byte, over the whole square.
void MergeMask(const TDecodedImage& mask, TDecodedImage* image) {
  // Both buffers must have the same side; LoadExistingFile checks that before calling.
  const size_t count = static_cast<size_t>(image->side) * image->side;
  uint8_t* pixel = image->pixels.get();
  const uint8_t* mask_pixel = mask.pixels.get();
  for (size_t i = 0; i < count; ++i, pixel += 4, mask_pixel += 4) pixel[3] = mask_pixel[2];
}

// Decodes a mask file by its extension: true with an empty image for a name
// that is neither PNG nor JPEG (such a mask has no effect).
bool DecodeMask(const TString& mask, TDecodedImage* out) {
  if (Contains(mask, ".png")) return DecodePngFile(mask, kMaxSlowTextureSide, out);
  if (Contains(mask, ".jpg")) return DecodeJpegFile(mask, kMaxSlowTextureSide, out);
  return true;
}

bool LoadExistingFile(const TString& name, const TString& base, const TString& mask, bool square, uint8_t* flags,
                      TTextureImage* out) {
  if (!mask.IsEmpty() && !FileExists(mask)) {
    if (Contains(mask, ".png") || Contains(mask, ".jpg")) return false;
    // The option words are already in flags. The retried mask name holds an extension, so a second
    // miss returns false above and the recursion ends.
    return LoadTextureImage(base, mask + ".jpg", square, flags, out) ||
           LoadTextureImage(base, mask + ".png", square, flags, out);
  }

  const uint32_t limit = (*flags & kTextureSlow) ? kMaxSlowTextureSide : kMaxTextureSide;
  TString used_mask = mask;
  TDecodedImage image;
  if (Contains(base, ".png")) {
    if (!DecodePngFile(base, limit, &image)) return false;
    TakeAlphaFromFile(image.has_alpha, flags);
  } else if (Contains(base, ".jpg")) {
    if (GetSettingBool("automergemask")) {
      TString automatic = base.Substr(0, base.Find(".jpg", kStringBackward)) + ".mask.png";
      if (FileExists(automatic)) {
        // Replaces even a mask the caller passed: hero.jpg takes hero.mask.png if that file
        // exists.
        used_mask = automatic;
        *flags = static_cast<uint8_t>((*flags & ~kTextureAutoAlpha) | kTextureAlpha);
      }
    }
    if (!DecodeJpegFile(base, limit, &image)) return false;
  } else if (Contains(base, ".jp2")) {
    if (!DecodeJp2File(base, limit, &image)) return false;
    TakeAlphaFromFile(image.has_alpha, flags);
  } else {
    return false;
  }

  if (!used_mask.IsEmpty()) {
    TDecodedImage mask_image;
    if (!DecodeMask(used_mask, &mask_image)) return false;
    // Null pixels mean DecodeMask did not know the extension. In either skipped case the load
    // still succeeds and the mask name is still recorded.
    if (mask_image.pixels && mask_image.side == image.side) MergeMask(mask_image, &image);
  }

  const bool square_surface = !(*flags & kTextureSimple) && square;
  out->surface_height = square_surface ? image.side : SquareSide(1, image.height, image.side);
  out->image_name = name;
  out->mask_name = used_mask;
  out->image = std::move(image);
  return true;
}

}  // namespace

bool LoadTextureImage(const TString& name, const TString& mask, bool requires_square_textures, uint8_t* flags,
                      TTextureImage* image) {
  TString base = name;
  TString suffix;
  const int question = name.FindChar('?', kStringBackward);
  if (question >= 0) {
    suffix = name.Substr(question);
    base = name.Substr(0, question);
    ApplyOptionWords(suffix, flags);
  }
  // A file found under the exact name settles the result: if "bg" exists, "bg.png" is not tried,
  // and "bg" itself fails for lack of a known extension.
  if (FileExists(base)) return LoadExistingFile(name, base, mask, requires_square_textures, flags, image);
  // Ends the recursion; otherwise a missing "a.png" would be retried as "a.png.png" and so on.
  if (Contains(base, ".png") || Contains(base, ".jpg") || Contains(base, ".jp2")) return false;
  for (const char* extension : {".png", ".jpg"})
    if (LoadTextureImage(base + extension + suffix, mask, requires_square_textures, flags, image)) return true;
  return LoadTextureImage(base + ".jp2" + suffix, mask, requires_square_textures, flags, image);
}
