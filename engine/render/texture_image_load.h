#pragma once
// The file side of loading a texture surface: option words, extension
// probing, masks and the size rules, ending in the decoded square that the
// surface uploads. The surface object calls it from its Load and keeps the
// flags, names and sizes it gives.
//
// Names: an option suffix (from the last "?") is searched for "slow",
// "simple", "alpha" and "mipmap". A base name without extension that names
// no file is tried with ".png", ".jpg" and ".jp2" in turn (suffix kept). A
// mask name without extension that names no file is tried with ".jpg", then
// ".png". With the setting "automergemask" on, a ".jpg" takes the file of
// its name up to ".jpg" followed by ".mask.png" as its mask. A mask of the
// image's square side gives the alpha byte from its red byte; one of another
// side is ignored.
//
// Sizes: the square side may be at most kMaxTextureSide, or
// kMaxSlowTextureSide for a "slow" texture, checked from the file header.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/render/decoded_image.h"
#include "engine/render/texture_data.h"  // the flag byte

struct TTextureImage {
  TString image_name;  // the name as passed to the load that succeeded
  TString mask_name;   // the mask file used, or empty
  TDecodedImage image;
  uint32_t surface_height = 0;
};

// Loads name (and mask, may be empty) into image; flags are read and
// updated in place, on failure too. requires_square_textures is the
// renderer's answer: a texture that is not simple then gets a surface as
// high as its square.
bool LoadTextureImage(const TString& name, const TString& mask, bool requires_square_textures, uint8_t* flags,
                      TTextureImage* image);
