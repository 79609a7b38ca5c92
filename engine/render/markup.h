#pragma once
// The text markup: an HTML-like tag language inside UTF-8 text ("<b>",
// "<font size='20' color='#FF0000'>", "<a id='ok'>", "<br pad='4'>", ...),
// backslash escapes, and the style stacks that the tags drive.
//
// Everything here reads text that may come from players or files, so every
// read stays inside the text and both stacks stay inside their 32 entries:
// extra pushes are ignored and pops stop at the bottom entry.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"

inline constexpr int kMaxTagLength = 128;
inline constexpr int kMarkupStackSize = 32;

// A tag as ReadTag copies it: at most 128 characters and a NUL.
using TTagBuffer = char[kMaxTagLength + 1];

// At text[pos] == '<': copies the tag up to and including the first '>' into
// the buffer, dropping blanks outside quotes and lower-casing all but
// attribute values (from an '=' up to the next blank outside quotes); quotes
// are kept. Answers the bytes consumed: 0 when pos holds no '<' or the text
// ends before a '>'; a tag longer than the buffer is cut there and consumes
// what was read.
int ReadTag(const char* text, int length, int pos, TTagBuffer& tag);

// The tag text after its '<' begins with the name.
bool TagIs(const char* tag, const char* name);

// The value of the first occurrence of the name anywhere in the tag: the
// text between the first double quote after it (or, when none follows, the
// first single quote) and the next double quote (or else single quote).
// False, and no value, when the name or a closing quote is missing.
bool GetTagAttribute(const char* tag, const char* name, TString* value);

// A hexadecimal colour, a leading '#' skipped. With allow_alpha a value of
// exactly eight characters ('#' counted) is RRGGBBAA; any other value is
// RRGGBB (the low 24 bits) with alpha 1.
TVec4 ParseTagColor(const TString& value, bool allow_alpha);

// An integer attribute as C's atoi reads it, held to +-1,000,000 so that no
// sum of sizes, pads or tab positions can overflow.
int32_t ParseTagInt(const TString& value);

// The character at text[*index] (*index below length), checked as
// DecodeUtf8Checked does: a broken sequence is U+FFFD and never takes a byte
// that does not continue it, so an escape or a tag after a lone lead byte
// stays one. *index is left on the last byte taken.
uint32_t DecodeUtf8At(const char* text, int length, int* index);

// The text with every '<' and '\' escaped by a backslash, so that outside
// text (typed text, player and high-score names) shows as it is written and
// opens no tags.
TString EscapeMarkup(const TString& text);

struct TFontEntry {
  TString face;
  int32_t size = 0;
  TVec4 color;
};

// The style that tags change while a text is laid out.
struct TMarkupState {
  TFontEntry fonts[kMarkupStackSize];
  int font_top = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // Entry 0 is -1 (the layout's own alignment); others 0 left, 1 centre,
  // 2 right.
  int32_t alignments[kMarkupStackSize] = {-1};
  int align_top = 0;
  TString link_id;
  TVec4 link_color;
  float outline_size = 0.0f;
  TVec4 outline_color;
  // An outline's width in pixels at most, either way: the rasteriser scans
  // every row a stroke covers, so a text asking for thousands of pixels
  // took seconds a glyph. The game's texts ask for 2.
  static constexpr int32_t kMaxOutlineSize = 64;

  void Reset();
  const TFontEntry& TopFont() const { return fonts[font_top]; }
  // A copy of the top entry on top; false (nothing pushed) when full.
  bool PushFont();
  void PopFont() {
    if (font_top > 0) --font_top;
  }
  void PushAlignment(int32_t alignment) {
    if (align_top + 1 < kMarkupStackSize) alignments[++align_top] = alignment;
  }
  void PopAlignment() {
    if (align_top > 0) --align_top;
  }
  int32_t TopAlignment() const { return alignments[align_top]; }
};
