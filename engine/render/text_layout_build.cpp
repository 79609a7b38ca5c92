// TTextLayout::Layout: markup into lines of runs, wrapping at blanks, soft
// hyphens or, for words longer than the box, at the overflowing character.
#include <algorithm>
#include <cmath>

#include "engine/foundation/config.h"
#include "engine/foundation/trace_log.h"
#include "engine/render/font_cache.h"
#include "engine/render/text_layout.h"
#include "engine/render/vec_font.h"

namespace {

constexpr uint32_t kSoftHyphen = 0xAD;

int32_t QuarterToPixels(float w) { return ClampToInt32(w / 4.0f); }

}  // namespace

// Reads the text once from front to back and adds one line to the layout per BuildLine call.
// Widths gather in w_, in quarter pixels, while one run is open in run_. Tags and font changes
// close that run and open another. Blanks and soft hyphens are remembered as places to break; on
// overflow the line is cut back to one of them and reading resumes just after it. The builder
// keeps a pointer into the layout's text and a reference to its markup state, so neither may be
// replaced while it runs.
class TLayoutBuilder {
 public:
  explicit TLayoutBuilder(TTextLayout& layout)
      : layout_(layout),
        text_(layout.text_.CStr()),
        length_(layout.text_.Length()),
        markup_(layout.markup_),
        fallback_(FindFont(kFallbackFontFile)),
        legacy_wrap_(IsLegacyLineWrapOn()) {}

  // Returns the total height.
  int64_t Run() {
    while (pos_ < length_) BuildLine();
    // Empty text gives no lines and a height of 0. A line feed at the very end adds no empty line
    // after it, because the loop stops once pos_ reaches the length.
    return total_;
  }

 private:
  // The style at a break candidate: the next line starts from it when the
  // line breaks there, whatever tags came between the candidate and the
  // overflow (they are read again on the next line).
  struct Style {
    int font_top = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TString link_id;
    TVec4 link_color;
    float outline_size = 0.0f;
    TVec4 outline_color;
  };
  // For a blank, run is an index that may name the run still open; for a hyphen it is a count,
  // taken after the run before the hyphen was closed. The overflow code relies on this difference.
  struct Candidate {
    bool set = false;
    int32_t pos = 0;   // the blank or the hyphen
    int32_t next = 0;  // where the next line starts
    float w = 0.0f;    // before the blank; including the hyphen
    size_t run = 0;    // the blank's run; the runs kept before the hyphen
    Style style;
  };
  // What layout alone needs of a run.
  struct RunExtra {
    bool has_glyph = false;
    bool line_ending = false;  // ended by "br", "/p" or a line feed
    float italic_step = 0.0f;
  };
  // What a tag does to the line being built, as opposed to the markup state. BuildLine applies it,
  // since it needs the run that was just closed.
  struct TagEffect {
    bool ends_line = false;
    bool is_line_break = false;  // "br" or "/p"
    bool alignment = false;
    bool caret = false;
    bool tab = false;
    int32_t tab_units = 0;
  };

  // Alignment is left out because alignment tags end the line, and candidates are cleared when the
  // next one starts.
  Style SaveStyle() const {
    return Style{markup_.font_top, markup_.bold,         markup_.italic,       markup_.underline,
                 markup_.link_id,  markup_.link_color,  markup_.outline_size, markup_.outline_color};
  }
  void RestoreStyle(const Style& style) {
    markup_.font_top = style.font_top;
    markup_.bold = style.bold;
    markup_.italic = style.italic;
    markup_.underline = style.underline;
    markup_.link_id = style.link_id;
    markup_.link_color = style.link_color;
    markup_.outline_size = style.outline_size;
    markup_.outline_color = style.outline_color;
  }

  void OpenRun(int32_t pos) {
    run_ = TTextRun();
    extra_ = RunExtra();
    const TFontEntry& entry = markup_.TopFont();
    TVecFont* requested = FindFont(entry.face);
    // The requested font is recorded only when the fallback replaces it, so a non-null
    // requested_font tells ScanCharacter to look for a way back.
    if (in_fallback_ && fallback_ && requested != fallback_) {
      run_.font = fallback_;
      run_.requested_font = requested;
    } else {
      run_.font = requested;
    }
    if (run_.font) {
      const float em = run_.font->GetAscent() + run_.font->GetDescent();
      // Without a positive em height, scale and baseline stay 0. At size 20 and an em of 2000, the
      // scale is 0.8 * 20 * 4 / 2000 = 0.032 quarter pixels per font unit.
      if (em > 0.0f) {
        run_.scale = 0.8f * static_cast<float>(entry.size) * 4.0f / em;
        run_.baseline = ClampToInt32((run_.font->GetAscent() + run_.font->GetPadding(true)) * run_.scale);
      }
    }
    run_.font_size = entry.size;
    run_.color = entry.color;
    run_.bold = markup_.bold;
    run_.italic = markup_.italic;
    run_.underline = markup_.underline;
    run_.link_id = markup_.link_id;
    run_.link_color = markup_.link_color;
    run_.outline_size = markup_.outline_size;
    run_.outline_color = markup_.outline_color;
    run_.font_depth = markup_.font_top;
    run_.first_byte = pos;
    run_.start_x = QuarterToPixels(w_);
    // Makes room where upright and slanted text meet: a third of the descent on entering italics,
    // a third of the ascent on leaving. start_x is taken before this step.
    if (run_.italic != previous_italic_ && run_.font) {
      extra_.italic_step =
          run_.scale / 3.0f * (run_.italic ? run_.font->GetDescent() : run_.font->GetAscent());
      w_ += extra_.italic_step;
    }
    previous_italic_ = run_.italic;
  }

  // The last byte is inclusive, so passing the byte before the run's start makes an empty run.
  // Both lists grow together, and FinishLine depends on their indexes matching.
  void CloseRun(int32_t last_byte) {
    run_.last_byte = last_byte;
    run_.end_x = QuarterToPixels(w_);
    line_.runs.push_back(run_);
    extras_.push_back(extra_);
  }

  TagEffect ApplyTag(const char* tag) {
    TagEffect effect;
    TString value;
    // All attributes share one value buffer, so each must be used before the next is asked for.
    auto attribute = [&](const char* name) { return GetTagAttribute(tag, name, &value); };
    if (TagIs(tag, "br")) {
      effect.ends_line = effect.is_line_break = true;
      if (attribute("pad")) pad_ = SaturatingAdd(pad_, ParseTagInt(value));
    } else if (TagIs(tag, "/p")) {
      effect.ends_line = effect.is_line_break = true;
    } else if (TagIs(tag, "a")) {
      markup_.link_id = attribute("id") ? value : TString();
      // Without a colour of its own, the link takes the font colour in force at the tag; a later
      // font tag leaves it as it is.
      markup_.link_color = attribute("color") ? ParseTagColor(value, false) : markup_.TopFont().color;
    } else if (TagIs(tag, "/a")) {
      markup_.link_id = TString();
      markup_.link_color = markup_.TopFont().color;
    } else if (TagIs(tag, "b")) {
      markup_.bold = true;
    } else if (TagIs(tag, "/b")) {
      markup_.bold = false;
    } else if (TagIs(tag, "i")) {
      markup_.italic = true;
    } else if (TagIs(tag, "/i")) {
      markup_.italic = false;
    } else if (TagIs(tag, "u")) {
      markup_.underline = true;
    } else if (TagIs(tag, "/u")) {
      markup_.underline = false;
    } else if (TagIs(tag, "cursor")) {
      effect.caret = true;
    } else if (TagIs(tag, "center") || TagIs(tag, "left") || TagIs(tag, "right")) {
      // Uses the codes FinishLine tests: 0 left, 1 centre, 2 right.
      markup_.PushAlignment(TagIs(tag, "center") ? 1 : TagIs(tag, "left") ? 0 : 2);
      effect.ends_line = effect.alignment = true;
    } else if (TagIs(tag, "/center") || TagIs(tag, "/left") || TagIs(tag, "/right")) {
      markup_.PopAlignment();
      effect.ends_line = effect.alignment = true;
    } else if (TagIs(tag, "font")) {
      if (markup_.PushFont()) {
        TFontEntry& entry = markup_.fonts[markup_.font_top];
        if (attribute("size")) entry.size = ParseTagInt(value);
        if (attribute("color")) entry.color = ParseTagColor(value, true);
        // Any other name would read whatever file it reaches.
        if (attribute("face") && IsGameFontName(value)) entry.face = value;
      }
    } else if (TagIs(tag, "/font")) {
      markup_.PopFont();
    } else if (TagIs(tag, "outline")) {
      if (attribute("color")) markup_.outline_color = ParseTagColor(value, false);
      const int32_t size = attribute("size") ? ParseTagInt(value) : 2;
      markup_.outline_size = static_cast<float>(
          std::clamp(size, -TMarkupState::kMaxOutlineSize, TMarkupState::kMaxOutlineSize));
    } else if (TagIs(tag, "/outline")) {
      markup_.outline_size = 0.0f;
      markup_.outline_color = TVec4();
    } else if (TagIs(tag, "tab")) {
      effect.tab = true;
      // Pixels become quarter pixels: a position of 50 gives 200.
      effect.tab_units = attribute("pos") ? ParseTagInt(value) * 4 : 0;
    }
    return effect;
  }

  bool Overflows() const {
    // Counts the outline on both sides and one spare pixel. In a box 100 wide without outlines the
    // limit is 400, so w_ may reach 396; 396.5 rounds to 401 and overflows. Doubles keep the
    // products from overflowing an integer.
    const double needed =
        (static_cast<double>(left_outline_) + 1.0 + run_.outline_size) * 4.0 + static_cast<double>(w_);
    return std::round(needed) > static_cast<double>(layout_.width_) * 4.0;
  }

  // Resets everything that belongs to one line. The markup style, the fallback choice and the
  // alignment override carry over from line to line.
  void BuildLine() {
    line_ = TTextLine();
    extras_.clear();
    w_ = 0.0f;
    overhang_ = 0.0f;
    first_margin_ = 0.0f;
    left_outline_ = 0.0f;
    first_glyph_ = true;
    previous_italic_ = false;
    pad_ = 0;
    blank_.set = hyphen_.set = false;
    const int32_t line_start = pos_;
    bool alignment_ended = false;
    OpenRun(pos_);
    for (;;) {
      if (pos_ >= length_) {
        CloseRun(length_ - 1);
        break;
      }
      if (text_[pos_] == '<') {
        TTagBuffer tag;
        const int consumed = ReadTag(text_, length_, pos_, tag);
        // When no tag can be read here, the '<' falls through and is shown as a character.
        if (consumed > 0) {
          layout_.tags_read_ = true;
          // The run must close before ApplyTag changes the style and before a tab moves w_, or its
          // end would be wrong.
          CloseRun(pos_ - 1);
          pos_ += consumed;
          const TagEffect effect = ApplyTag(tag);
          TTextRun& closed = line_.runs.back();
          RunExtra& closed_extra = extras_.back();
          if (effect.caret) {
            closed.cursor = true;
            // A caret run without glyphs gives back its italic step, so the caret does not push
            // the text along.
            if (!closed_extra.has_glyph) w_ -= closed_extra.italic_step;
          }
          if (effect.tab) {
            closed.tab = effect.tab_units;
            // A tab sets the position rather than adding to it, so it can also move back.
            w_ = static_cast<float>(effect.tab_units);
          }
          if (effect.ends_line) {
            closed_extra.line_ending = effect.is_line_break;
            alignment_ended = effect.alignment;
            break;
          }
          OpenRun(pos_);
          continue;
        }
      }
      if (!ScanCharacter()) break;
    }
    // Every line consumes something; the scan above always does, this keeps
    // it so.
    if (pos_ <= line_start) pos_ = line_start + 1;
    FinishLine(alignment_ended);
  }

  // One character of the open run; false when the line ends.
  bool ScanCharacter() {
    // Stays on the backslash of an escaped character, so that a run ending before the character
    // leaves the escape out and a second reading meets it again.
    const int32_t start = pos_;
    if (text_[pos_] == '\\') {
      ++pos_;
      if (pos_ >= length_) {  // a trailing backslash shows nothing
        CloseRun(length_ - 1);
        return false;
      }
    }
    int32_t index = pos_;
    const uint32_t code = DecodeUtf8At(text_, length_, &index);
    // The decoder leaves index on the character's last byte: a two-byte character at 10 gives
    // index 11 and next 12.
    const int32_t next = index + 1;
    if (code == '\n') {
      CloseRun(start - 1);
      extras_.back().line_ending = true;
      pos_ = next;
      return false;
    }
    if (code == ' ') {
      // Recorded before the blank's own width is added, so a line broken here does not count it.
      // Dropping the hyphen means that a set hyphen_ always lies after the last blank.
      blank_ = Candidate{true, start, next, w_, line_.runs.size(), SaveStyle()};
      hyphen_.set = false;
    }
    TVecFont* font = run_.font;
    if (!font) {
      TraceLog("ERROR: FONT missing in text when attempting to render string %s.", text_);
      pos_ = next;
      return true;
    }
    // Leaves the fallback as soon as the requested font has the character.
    if (run_.requested_font && run_.requested_font->HasGlyph(code)) {
      Reopen(start, false);
      return true;
    }
    const int glyph = font->FindGlyph(code);
    if (glyph < 0) {
      if (fallback_ && font != fallback_ && fallback_->HasGlyph(code)) {
        Reopen(start, true);
      } else {
        pos_ = next;  // in neither font: no room, nothing drawn
      }
      return true;
    }
    const float w_before = w_;
    const bool was_first = first_glyph_;
    const float advance = font->GetAdvance(glyph);
    const float max_x = font->GetMaxX(glyph);
    // Room is made for ink that reaches past the advance, and the excess is taken back at the next
    // glyph. With advance 500, right edge 560 and scale 0.04, the width is 22.4 and the overhang
    // -2.4, so a following glyph still starts 20 along.
    const float width = std::max(advance, max_x) * run_.scale;
    w_ += overhang_ + width;
    overhang_ = max_x > advance ? (advance - max_x) * run_.scale : 0.0f;
    if (first_glyph_) {
      // Puts the first glyph's left edge at 4 units, one pixel in: an edge at 50 with scale 0.04
      // lies at 2, so the margin is 2.
      first_margin_ = 4.0f - font->GetMinX(glyph) * run_.scale;
      w_ += first_margin_;
      left_outline_ = run_.outline_size;
      first_glyph_ = false;
    }
    if (code == kSoftHyphen) {
      // Shown only when the line breaks at it.
      const float w_with = w_;
      w_ -= width;
      // The hyphen's bytes fall between two runs and so stay hidden. A break here extends the
      // earlier run over them.
      CloseRun(start - 1);
      hyphen_ = Candidate{true, start, next, w_with, line_.runs.size(), SaveStyle()};
      pos_ = next;
      OpenRun(pos_);
      return true;
    }
    extra_.has_glyph = true;
    if (!Overflows()) {
      pos_ = next;
      return true;
    }
    // A set hyphen is later than any blank, so it is tried first and keeps more text on the line.
    if (hyphen_.set) {
      w_ = hyphen_.w;
      line_.runs.resize(hyphen_.run);
      extras_.resize(hyphen_.run);
      line_.runs.back().last_byte = hyphen_.next - 1;
      line_.runs.back().end_x = QuarterToPixels(w_);
      RestoreStyle(hyphen_.style);
      pos_ = hyphen_.next;
    } else if (blank_.set && blank_.w != 0.0f) {
      w_ = blank_.w;
      // If tags or font changes came after the blank, its run is already in the list and the later
      // ones are dropped; otherwise it is still open and is closed here. For "ab cd" overflowing
      // at the d, the run ends at byte 1 and the next line starts at byte 3, so the blank is on
      // neither.
      if (blank_.run < line_.runs.size()) {
        line_.runs.resize(blank_.run + 1);
        extras_.resize(blank_.run + 1);
      } else {
        CloseRun(blank_.pos - 1);
      }
      line_.runs.back().last_byte = blank_.pos - 1;
      line_.runs.back().end_x = QuarterToPixels(w_);
      RestoreStyle(blank_.style);
      pos_ = blank_.next;
    } else if (was_first || legacy_wrap_) {
      // A line's first glyph stays even when it is too wide, or the next line would meet the same
      // character again without end. Legacy wrapping keeps the overflowing character in every such
      // case.
      CloseRun(next - 1);
      pos_ = next;
    } else {
      w_ = w_before;
      CloseRun(start - 1);
      pos_ = start;
    }
    return false;
  }

  // Ends the run before the character and opens the next one in the
  // fallback font or back in the requested one; the character is read again.
  void Reopen(int32_t start, bool fallback) {
    CloseRun(start - 1);
    in_fallback_ = fallback;
    OpenRun(start);
    pos_ = start;
  }

  void FinishLine(bool alignment_ended) {
    int32_t height = 0;
    int32_t baseline = 0;
    for (size_t i = 0; i < line_.runs.size(); ++i) {
      TTextRun& run = line_.runs[i];
      // A run that shows nothing must not make the line taller, as with a large font tag closed
      // again at once. Carets and line endings are exceptions: an empty line ended by "br" at size
      // 20 is 20 high.
      if (!extras_[i].has_glyph && !run.cursor && !extras_[i].line_ending) {
        run.font_size = 0;
        run.baseline = 0;
      }
      height = std::max(height, run.font_size);
      baseline = std::max(baseline, run.baseline);
    }
    line_.height = SaturatingAdd(height, pad_);
    line_.baseline = baseline;
    int32_t alignment = align_override_;
    if (alignment < 0) {
      alignment = (layout_.flags_ & kTextCenter) ? 1 : (layout_.flags_ & kTextRight) ? 2 : 0;
    }
    // The clamp keeps the integer cast in range. Dividing by 4 drops the fraction, so 85 units are
    // 21 pixels; centred in a box of 200, x is 100 and the offset -10.5 before the margin is
    // added.
    const float rounded = std::round(std::clamp(w_, -1.0e9f, 1.0e9f));
    const float text_width = static_cast<float>(static_cast<int64_t>(rounded) / 4);
    const float last_outline = line_.runs.back().outline_size;
    if (alignment == 1) {
      line_.x = layout_.width_ / 2;
      line_.x_offset = -text_width * 0.5f;
    } else if (alignment == 2) {
      line_.x = SaturatingSub(layout_.width_, ClampToInt32(std::round(last_outline)) + 1);
      line_.x_offset = -text_width;
    } else {
      line_.x = ClampToInt32(std::round(left_outline_));
      line_.x_offset = 0.0f;
    }
    line_.x_offset += first_margin_ * 0.25f + 0.5f;
    // Comes after the line is placed: an alignment tag ends the line before it, which keeps the
    // old alignment.
    if (alignment_ended) align_override_ = markup_.TopAlignment();
    total_ += line_.height;
    layout_.lines_.push_back(std::move(line_));
  }

  TTextLayout& layout_;
  const char* text_;
  int32_t length_;
  TMarkupState& markup_;
  TVecFont* fallback_;
  bool legacy_wrap_;
  bool in_fallback_ = false;
  // Negative until an alignment tag ends a line; until then the layout's flags decide.
  int32_t align_override_ = -1;
  int64_t total_ = 0;
  int32_t pos_ = 0;

  TTextLine line_;
  std::vector<RunExtra> extras_;
  TTextRun run_;
  RunExtra extra_;
  float w_ = 0.0f;
  float overhang_ = 0.0f;
  float first_margin_ = 0.0f;
  float left_outline_ = 0.0f;
  bool first_glyph_ = true;
  bool previous_italic_ = false;
  int32_t pad_ = 0;
  Candidate blank_;
  Candidate hyphen_;
};

// Starts from a clean markup state whose bottom font entry is the layout's own style. That entry
// must be in place before the builder runs, as the first run is opened from it.
void TTextLayout::Layout() {
  lines_.clear();
  top_ = bottom_ = 0;
  vertical_offset_ = 0.0f;
  markup_.Reset();
  markup_.fonts[0] = TFontEntry{font_name_, font_size_, color_};
  tags_read_ = false;
  const int64_t total = TLayoutBuilder(*this).Run();
  const int32_t total_height = SaturateToInt32(total);
  if (flags_ & kTextCenterVertical) {
    // The anchor in the box and the shift by the text's height are kept apart so that GetBounds
    // can scale the shift alone. With height 100 and total 40 they are 50 and -20, so the text
    // starts at 30; at scale 2 it runs from 10 to 90, still centred.
    top_ = height_ / 2;
    vertical_offset_ = -static_cast<float>(total_height) * 0.5f;
  } else if (flags_ & kTextBottom) {
    top_ = height_;
    vertical_offset_ = -static_cast<float>(total_height);
  }
  // The bounds' height is the text's (top + total), wherever the text sits.
  bottom_ = SaturatingAdd(top_, total_height);
}
