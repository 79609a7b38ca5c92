#pragma once
// The asset-manager keys of textures, render targets and animated textures.
// An option suffix ("?alpha") is part of a name and so of its key.
#include "engine/foundation/tstring.h"

// The name with "\" turned into "/", then ":a", ":m", ":s" as asked, then
// ":tex": ui\bg.png with alpha gives ui/bg.png:a:tex.
TString MakeTextureKey(const TString& name, bool alpha, bool mipmap, bool simple);
// The name unchanged, ":", the mask, then ":m", ":s" as asked and ":tex".
TString MakeMaskedTextureKey(const TString& name, const TString& mask, bool mipmap, bool simple);
// "<address in hex>:tex:r" from the texture object's whole address.
TString MakeRenderTargetKey(const void* texture);
// Name, image override and mask override joined by ":" (empty ones leave
// their place empty).
TString MakeAnimatedTextureKey(const TString& name, const TString& image, const TString& mask);
