#include "engine/render/font_cache.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/file.h"
#include "engine/foundation/trace_log.h"
#include "engine/render/mini_vec_draw.h"

// The built-in font image (tools/mvecfont, embedded by the build).
extern const unsigned char kBuiltinFontImage[];
extern const std::size_t kBuiltinFontImage_size;

namespace {

std::vector<uint8_t> BuiltinImage() {
  return std::vector<uint8_t>(kBuiltinFontImage, kBuiltinFontImage + kBuiltinFontImage_size);
}

bool ReadFontFile(const TString& name, std::vector<uint8_t>* image) {
  std::string bytes;
  if (!ReadWholeFile(name, &bytes, kMaxFontFileBytes)) return false;
  image->assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

TFontCache& TFontCache::Instance() {
  static TFontCache cache;
  return cache;
}

TVecFont* TFontCache::Find(const TString& name) {
  for (const Recent& recent : recent_) {
    if (recent.font && recent.name == name) return recent.font;
  }
  TVecFont* font = FindOrMake(name);
  recent_[next_recent_] = Recent{name, font};
  next_recent_ = (next_recent_ + 1) % recent_.size();
  return font;
}

TVecFont* TFontCache::FindOrMake(const TString& name) {
  auto found = fonts_.find(name);
  if (found != fonts_.end()) return found->second.get();
  std::vector<uint8_t> image;
  if (name == kDefaultFontName) {
    image = BuiltinImage();
  } else if (!ReadFontFile(name, &image)) {
    // A name that reads no font file (a markup tag may carry any text)
    // shares the fallback, made once: a copy kept under every name asked
    // would grow with every new text.
    return FindOrMake(name == kFallbackFontFile ? TString(kDefaultFontName) : TString(kFallbackFontFile));
  }
  auto font = std::make_unique<TVecFont>(std::move(image));
  TVecFont* made = font.get();
  fonts_[name] = std::move(font);
  return made;
}

void TFontCache::Clear() {
  if (TQmMiniVecDraw* rasteriser = TQmMiniVecDraw::Instance()) rasteriser->ClearGlyphCache();
  recent_ = {};
  fonts_.clear();
}

bool IsGameFontName(const TString& name) {
  const std::string_view text(name.CStr(), static_cast<size_t>(name.Length()));
  if (text == kDefaultFontName) return true;
  constexpr std::string_view kFontFolder = "fonts/";
  if (!text.starts_with(kFontFolder) || text.size() == kFontFolder.size()) return false;
  if (text.find("..") != std::string_view::npos) return false;
  for (const char c : text.substr(kFontFolder.size())) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.' || c == '/';
    if (!allowed) return false;
  }
  return true;
}

TVecFont* FindFont(const TString& name) { return TFontCache::Instance().Find(name); }
