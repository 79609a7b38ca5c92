// Text entities without a display: alignment names, the justification box,
// the font from a style or the table itself, and the localised texts.
#include <string>

#include "entity/text_entity_2d.h"
#include "entity/tests/support/layer_script_test_support.h"

namespace {

// Checks how text entities take alignment, box, font and strings from Lua tables. StringRow makes
// spreadsheet rows that pair a label with its text; the fixture feeds three of them to the
// platform's strings and defines a style, a font record and a point as globals. Read makes each
// entity with the Label font and a 100 by 50 box, then loads the table over it, so whatever a
// table leaves out shows the values from creation.
std::string StringRow(const std::string& label, const std::string& text) {
  // Both arguments go into the XML unescaped, so they must not hold characters such as < or &.
  return "<Row><Cell><Data ss:Type=\"String\">" + label + "</Data></Cell><Cell><Data ss:Type=\"String\">" + text +
         "</Data></Cell></Row>\n";
}

class TextEntityTest : public LayerScriptTest {
 protected:
  void SetUp() override {
    LayerScriptTest::SetUp();
    const std::string rows = StringRow("FIRST", "One") + StringRow("SECOND", "Two") + StringRow("THIRD", "Three");
    platform_.strings.AddText(rows.data(), rows.size());
    // Two notations: Title names its fields and gives colours from 0 to 255, whereas Label is
    // positional with colours from 0 to 1, so its {1, 0, 0, 1} reads back as 255, 0, 0, 255.
    Run("Title = {police = {size = 18, font = 'bold'}, color = {r = 10, g = 20, b = 30, a = 40}}"
        "Label = {'regular', 12, {1, 0, 0, 1}}"
        "Spot = {x = 7, y = 8}");
  }
  std::shared_ptr<TextEntity2D> Read(const std::string& expression) {
    Run("D = " + expression);
    auto text = TextEntity2D::CreateAt("Label", 0, TVec2(), 100, 50);
    text->LoadFromTable(*Global("D"));
    return text;
  }
};

TEST_F(TextEntityTest, AlignmentNames) {
  // The flags add a column (0, 1, 2) to a row (0, 4, 8): POS_BOTTOMCENTER is 8 + 1 = 9. Names must
  // match exactly; lower case or a trailing space falls back to 0, the top left.
  const std::pair<const char*, int32_t> cases[] = {
      {"POS_TOPLEFT", 0},     {"POS_TOPCENTER", 1},    {"POS_TOPRIGHT", 2},    {"POS_CENTERLEFT", 4},
      {"POS_CENTER", 5},      {"POS_CENTERRIGHT", 6},  {"POS_BOTTOMLEFT", 8},  {"POS_BOTTOMCENTER", 9},
      {"POS_BOTTOMRIGHT", 10}, {"pos_center", 0},      {"POS_CENTER ", 0},     {"", 0},
  };
  for (const auto& [name, flags] : cases) {
    EXPECT_EQ(TextEntity2D::AlignmentFromName(name), flags) << name;
    auto text = Read(std::string("{justify = {flag = '") + name + "', w = 300, h = 40}}");
    EXPECT_EQ(text->GetFlags(), flags) << name;
    EXPECT_EQ(text->GetTextSprite()->GetFlags(), flags) << name;
    EXPECT_EQ(text->GetBoxWidth(), 300);
    EXPECT_EQ(text->GetTextSprite()->GetWidth(), 300u);
    EXPECT_EQ(text->GetTextSprite()->GetHeight(), 40u);
  }
  // The number 5 is not taken as the flag value of POS_CENTER.
  auto odd = Read("{justify = {flag = 5, w = -20, h = 0/0}}");
  EXPECT_EQ(odd->GetFlags(), 0) << "a flag that is no name";
  EXPECT_EQ(odd->GetBoxWidth(), -20);
  EXPECT_EQ(odd->GetTextSprite()->GetWidth(), 0u) << "a negative box is none for the sprite";
}

TEST_F(TextEntityTest, ThreeLabelsShowTheFirstAndShowTextPicksAnother) {
  auto text = Read("{localisation = {{label = 'FIRST'}, {label = 'SECOND'}, {label = 'THIRD'}, 'end', {label = 'X'}}}");
  EXPECT_EQ(text->GetTexts().size(), 3u);
  EXPECT_EQ(text->GetText(), TString("One"));
  struct Case {
    int32_t index;
    const char* shown;
  };
  // The order counts: 3 and -1 are out of range and must leave the text alone, which shows because
  // index 2 has just set "Three".
  for (const Case& c : {Case{2, "Three"}, Case{3, "Three"}, Case{-1, "Three"}, Case{0, "One"}, Case{1, "Two"}}) {
    text->ShowText(c.index);
    EXPECT_EQ(text->GetText(), TString(c.shown)) << c.index;
  }
  auto templated = std::make_shared<KVEntityTemplate>();
  // The loop ended on "Two", so the template's index 2 makes a visible change.
  templated->text_index = 2;
  text->ApplyTemplate(templated);
  EXPECT_EQ(text->GetText(), TString("Three")) << "a template shows its text";
}

// The font comes from "TypoStyle", else from the table's own "police" and
// "color"; without either it stays as made.
TEST_F(TextEntityTest, TheFontComesFromTheStyleOrTheTable) {
  struct Case {
    const char* table;
    const char* font;
    int32_t size;
    std::vector<int32_t> colour;
  };
  // A style that is found wins over the table's own police. A police table replaces name and size
  // together, so one with only a NaN size leaves an empty name and size 0. A color table without
  // some components sets them to 0 and keeps the font.
  const Case cases[] = {
      {"{TypoStyle = 'Title'}", "bold", 18, {10, 20, 30, 40}},
      {"{TypoStyle = 'Title', police = {size = 5, font = 'x'}}", "bold", 18, {10, 20, 30, 40}},
      {"{police = {size = 9, font = 'light'}}", "light", 9, {255, 0, 0, 255}},
      {"{color = {r = 1}}", "regular", 12, {1, 0, 0, 0}},
      {"{}", "regular", 12, {255, 0, 0, 255}},
      {"{TypoStyle = 'Missing'}", "regular", 12, {255, 0, 0, 255}},
      {"{police = {size = 0/0}}", "", 0, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    auto text = Read(c.table);
    EXPECT_EQ(text->GetFontName(), TString(c.font)) << c.table;
    EXPECT_EQ(text->GetFontSize(), c.size) << c.table;
    const LuaColor colour = text->GetColor();
    EXPECT_EQ((std::vector<int32_t>{colour.red, colour.green, colour.blue, colour.alpha}), c.colour) << c.table;
  }
}

TEST_F(TextEntityTest, FactoriesTakeTheFontAndThePlace) {
  auto at = TextEntity2D::Create("Label", "Spot", 6, 120, 30);
  EXPECT_EQ(at->GetFontName(), TString("regular"));
  EXPECT_EQ(at->GetFontSize(), 12);
  EXPECT_TRUE(Near(TVec2(7, 8), at->GetPosition()));
  EXPECT_EQ(at->GetFlags(), 6);
  // The translation is in the matrix's third row, at (2, 0) and (2, 1).
  const TMat3& m = at->GetTextSprite()->GetDrawParams().matrix;
  EXPECT_TRUE(Near(TVec2(7, 8), TVec2(m.At(2, 0), m.At(2, 1)))) << "the sprite sits at the position";

  LuaFontRecord font;
  font.font_name = "regular";
  font.size = 14;
  auto label = TextEntity2D::CreateFromFont(font);
  // Without a box or flags given, the label gets 800 by 600 and is centred: 4 + 1 = 5.
  EXPECT_EQ(label->GetBoxWidth(), 800);
  EXPECT_EQ(label->GetBoxHeight(), 600);
  EXPECT_EQ(label->GetFlags(), 5);
  EXPECT_EQ(label->GetFontSize(), 14);

  label->SetTint(255, 0, 0, 51);
  EXPECT_FLOAT_EQ(label->GetTextSprite()->GetDrawParams().alpha, 0.2f);
}

}  // namespace
