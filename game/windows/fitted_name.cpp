#include "game/windows/fitted_name.h"

#include <memory>

#include "engine/render/markup.h"
#include "engine/render/text_layout.h"
#include "engine/windows/text.h"

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";

// Whether the label, laid out in a box of the width, keeps to one line (the
// layout breaks a line that would overflow the box).
bool FitsOneLine(const TString& label, int32_t width, const TString& font_name, int32_t font_size) {
  constexpr int32_t kUnbounded = 1 << 20;
  const std::unique_ptr<TTextLayout> layout =
      TTextLayout::Create(label, width, kUnbounded, 0, font_name, font_size, TVec4(0, 0, 0, 1));
  return layout->GetLineCount() <= 1;
}

// The start of the text one UTF-8 character shorter.
std::string WithoutLastCharacter(const std::string& text) {
  size_t end = text.size();
  while (end > 0) {
    --end;
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) break;
  }
  return text.substr(0, end);
}

TString Escaped(const std::string& text) { return EscapeMarkup(TString(text.c_str())); }

// Where a closing number (" 2") begins, else the name's end: the number
// tells seats of one name apart, so a cut leaves it whole.
size_t NumberStart(const std::string& name) {
  size_t start = name.size();
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
  if (start == name.size() || start < 2 || name[start - 1] != ' ') return name.size();
  return start - 1;
}

}  // namespace

TString FittedNameLabel(const std::string& name, int32_t width, const TString& font_name, int32_t font_size) {
  TString label = Escaped(name);
  if (FitsOneLine(label, width, font_name, font_size)) return label;
  const size_t number = NumberStart(name);
  const std::string end = kEllipsis + name.substr(number);
  std::string start = name.substr(0, number);
  while (!start.empty()) {
    start = WithoutLastCharacter(start);
    // A space before the ellipsis reads as a gap.
    while (!start.empty() && start.back() == ' ') start.pop_back();
    label = Escaped(start + end);
    if (FitsOneLine(label, width, font_name, font_size)) return label;
  }
  return Escaped(kEllipsis);
}

TString FittedNameFor(const TText& text, const std::string& name) {
  const TTextLayout* layout = text.GetLayout();
  if (!layout) return Escaped(name);
  return FittedNameLabel(name, text.GetWidth(), layout->GetFont(), layout->GetFontSize());
}

void SetFittedName(TText* text, const std::string& name) {
  if (text) text->SetLabel(FittedNameFor(*text, name));
}
