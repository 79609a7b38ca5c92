// A player's name fitted to one line of its box with the shipped fonts: as
// it stands when it fits, else cut at a whole character and ended with "…"
// (before the number that tells seats of one name apart), escaped so that a
// name that reads like markup stays text.
#include <string>

#include "engine/render/markup.h"
#include "engine/render/text_layout.h"
#include "game/presentation/tests/pixels/game_layout_pixels.h"
#include "game/windows/fitted_name.h"

namespace {

class FittedNameTest : public GameLayoutPixels {
 protected:
  static int Width(const TString& label) {
    const auto layout = TTextLayout::Create(label, 1 << 20, 1 << 20, 0, "fonts/bold.mvec", 13, TVec4(0, 0, 0, 1));
    const TRect bounds = layout->GetBounds(1.0f);
    return bounds.right - bounds.left;
  }
};

TEST_F(FittedNameTest, ANameTooWideEndsInAnEllipsisAndFits) {
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string ellipsis = "\xE2\x80\xA6";
  struct Case {
    std::string name;
    int width;
    std::string label;  // empty: the name cut, with the ellipsis
    std::string kept = "";  // what stays after the ellipsis
  };
  const Case cases[] = {
      {"Ann", 84, "Ann"},
      {"WWWWWWWWWWWWWWWW", 84, ""},
      {"Maximilian Stone", 84, ""},
      {"\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89", 60, ""},
      {"<b>WWWWWWWWWWWWW", 84, ""},
      {"WWW", 4, ellipsis},
      {"WWWWWWWWWWWWWWWW 2", 84, "", " 2"},
      {"Maximilian Stone 13", 84, "", " 13"},
      {"WWWWWWWWWWWWWWW2", 84, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TString label = FittedNameLabel(c.name, c.width, "fonts/bold.mvec", 13);
    const std::string text = label.CStr();
    if (!c.label.empty()) {
      EXPECT_EQ(text, c.label);
      continue;
    }
    EXPECT_LE(Width(label), c.width);
    const std::string end = ellipsis + c.kept;
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
    // Cut at a whole character of the escaped name.
    const std::string start = text.substr(0, text.size() - end.size());
    EXPECT_EQ(std::string(EscapeMarkup(TString(c.name.c_str())).CStr()).rfind(start, 0), 0u) << start;
  }
}

}  // namespace
