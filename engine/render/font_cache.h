#pragma once
// TFontCache and FindFont: vector fonts by name, each parsed once and kept
// until the cache is emptied at shut-down, so that the fonts' outline
// addresses stay valid in layouts and in the glyph cache.
//
// Lookup order for a name: the cache; "__DEFAULT" is the font built into the
// program; any other name is a file (assets-relative or virtual path), then
// "fonts/default.mvec", then the built-in font. A font read from the named
// file is stored under that name; a name that reads no file shares the
// fallback's font, so that names from text cannot grow the cache. Files
// over 16 MiB are not read.
//
// Main thread only.
#include <array>
#include <map>
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/render/vec_font.h"

inline constexpr const char* kDefaultFontName = "__DEFAULT";
inline constexpr const char* kFallbackFontFile = "fonts/default.mvec";
inline constexpr size_t kMaxFontFileBytes = 16u << 20;

class TFontCache {
 public:
  static TFontCache& Instance();

  TVecFont* Find(const TString& name);
  // Deletes every font, and with them empties the glyph cache, whose keys
  // hold outline addresses a later font may reuse. The platform calls it at
  // shut-down.
  void Clear();
  int GetCount() const { return static_cast<int>(fonts_.size()); }

 private:
  // The last fonts found, by the names asked: every text layout asks for
  // its face and the fallback, and the map's ordering compares collate.
  TVecFont* FindOrMake(const TString& name);
  struct Recent {
    TString name;
    TVecFont* font = nullptr;
  };
  std::map<TString, std::unique_ptr<TVecFont>> fonts_;
  std::array<Recent, 2> recent_;
  size_t next_recent_ = 0;
};

// True for the names of the fonts the game has: "__DEFAULT" and a file
// under "fonts/" (letters, digits, '_', '-', '.' and '/', no ".."). A face
// named in markup must be one: markup may carry outside text, and any other
// name would read whatever file the path resolver reaches.
bool IsGameFontName(const TString& name);

// TFontCache::Instance().Find(name); null only when no font object could be
// made for the name.
TVecFont* FindFont(const TString& name);
