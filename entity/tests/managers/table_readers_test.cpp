// The layer's table readers over missing tables, wrong types, partial keys,
// NaN and huge numbers, and lists with a huge "n".
#include <climits>

#include "entity/collision_object_2d.h"
#include "entity/collision_rect.h"
#include "entity/lua_readers.h"
#include "entity/tests/support/layer_script_test_support.h"

namespace {

// Defines a set of Lua globals, from complete tables to missing, wrongly typed and oversized ones,
// and checks what the readers make of them. SetUp creates the globals once the base fixture is up.
// The tests then load them by name or, for the field readers, through a TLuaTable taken from
// Global. They check the bool answer and the record separately, because a reader that answers
// false may already have filled part of its record.
class TableReadersTest : public LayerScriptTest {
 protected:
  void SetUp() override {
    LayerScriptTest::SetUp();
    // 0/0 is NaN and 1e300 lies far outside int, so G covers both hard conversions. BSHugeN claims
    // 2147483647 entries but holds three images at most, which catches a reader that loops up to
    // n.
    Run("P = {x = 12.75, y = -3}"
        "PPartial = {y = 4}"
        "PWrong = {x = 'abc', y = {}}"
        "G = {kXInit = 10.9, kYInit = -10.9, kXSpace = 0/0, kYSpace = 1e300}"
        "NotATable = 5"
        "TS = {color = {r = 1, g = 2, b = 3, a = 4}, police = {size = 18.5, font = 'bold'}}"
        "TSColourOnly = {color = {r = 9}}"
        "TSWrong = {color = 'red', police = 7}"
        "FS = {'regular', 14, {1, 0.5, 0, 0.25}}"
        "FSShort = {'regular', 14}"
        "FSGap = {'regular', nil, {1, 1, 1, 1}}"
        "FSHash = {[3] = {0, 0, 0, 0}, [1] = 'late', [2] = 0/0, x = 'ignored'}"
        "BS = {font = {'regular', 12, {1, 1, 1, 1}}, graphics = {'up', 'down', 'over', 'off'}}"
        "BSThree = {font = {'regular', 12, {1, 1, 1, 1}}, graphics = {'up', 'down', 'over'}}"
        "BSTwo = {font = {'regular', 12, {1, 1, 1, 1}}, graphics = {'up', 'down'}}"
        "BSNoFont = {graphics = {'up', 'down', 'over'}}"
        "BSNoGraphics = {font = {'regular', 12, {1, 1, 1, 1}}}"
        "BSHugeN = {font = {n = 2147483647}, graphics = {n = 2147483647, 'a', 'b', 'c'}}");
  }
};

TEST_F(TableReadersTest, PointsAndGrids) {
  struct Case {
    const char* name;
    bool answer;
    TVec2 point;
  };
  // The answer tells only whether the global is a table. PWrong holds a string and a table as
  // coordinates and still answers true with (0, 0), while the plain number in NotATable answers
  // false.
  const Case cases[] = {
      {"P", true, TVec2(12.75f, -3)},      {"PPartial", true, TVec2(0, 4)}, {"PWrong", true, TVec2(0, 0)},
      {"Missing", false, TVec2(-1, -1)}, {"NotATable", false, TVec2(-1, -1)}, {"", false, TVec2(-1, -1)},
  };
  for (const Case& c : cases) {
    // No table here yields (-1, -1), so a coordinate that was set to 0 can be told from one that
    // was never written.
    TVec2 point(-1, -1);
    EXPECT_EQ(LoadLuaPoint(c.name, point), c.answer) << c.name;
    EXPECT_TRUE(Near(c.point, point)) << c.name << " (unchanged when false)";
  }

  LuaGrid grid;
  ASSERT_TRUE(LoadLuaGrid("G", grid));
  // 10.9 gives 10 and -10.9 gives -10. Rounding to nearest would give 11 and -11, and rounding
  // down would give -11 for the second.
  EXPECT_EQ(grid.kXInit, 10);
  EXPECT_EQ(grid.kYInit, -10) << "truncated toward zero";
  EXPECT_EQ(grid.kXSpace, 0) << "NaN";
  // The sign is lost: a huge positive number comes out as the lowest int, so callers can't expect
  // a clamp to INT_MAX.
  EXPECT_EQ(grid.kYSpace, INT_MIN) << "out of range";
  LuaGrid untouched;
  // 77 is a marker: a failed load must leave the caller's values alone.
  untouched.kXInit = 77;
  EXPECT_FALSE(LoadLuaGrid("Missing", untouched));
  EXPECT_EQ(untouched.kXInit, 77);
}

TEST_F(TableReadersTest, TextStyles) {
  LuaTextStyle style;
  ASSERT_TRUE(LoadLuaTextStyle("TS", style));
  EXPECT_EQ(style.font_name, TString("bold"));
  EXPECT_EQ(style.size, 18);
  EXPECT_EQ((std::vector<int>{style.color.red, style.color.green, style.color.blue, style.color.alpha}),
            (std::vector<int>{1, 2, 3, 4}));

  LuaTextStyle partial;
  // Once a colour table exists all four components are written, alpha included, so {r = 9} ends
  // with alpha 0.
  ASSERT_TRUE(LoadLuaTextStyle("TSColourOnly", partial));
  EXPECT_EQ((std::vector<int>{partial.color.red, partial.color.green, partial.color.blue, partial.color.alpha}),
            (std::vector<int>{9, 0, 0, 0}))
      << "a colour table gives 0 for each missing component";
  EXPECT_EQ(partial.font_name, TString("")) << "no police: the font stays";
  EXPECT_EQ(partial.size, 0);

  LuaTextStyle wrong;
  // The load succeeds because the global itself is a table. Each bad field is then passed over
  // without failing the rest.
  ASSERT_TRUE(LoadLuaTextStyle("TSWrong", wrong));
  EXPECT_EQ(wrong.color.red, 255) << "a colour that is no table leaves the record as it started";
  EXPECT_EQ(wrong.size, 0);
  EXPECT_FALSE(LoadLuaTextStyle("Missing", wrong));
}

TEST_F(TableReadersTest, FontRecordsReadEntriesOneToThree) {
  struct Case {
    const char* name;
    bool answer;
    const char* font;
    int size;
    std::vector<int> colour;
  };
  // Colour fractions are scaled by 255 and truncated: 0.5 gives 127 and 0.25 gives 63. FSShort
  // answers false yet keeps the font and size read before the missing third entry. FSGap has a
  // colour in entry 3, but the nil in entry 2 keeps it from being taken. In FSHash the NaN size is
  // present, so it counts as 0 and doesn't fail the record.
  const Case cases[] = {
      {"FS", true, "regular", 14, {255, 127, 0, 63}},
      {"FSShort", false, "regular", 14, {255, 255, 255, 255}},
      {"FSGap", false, "regular", 0, {255, 255, 255, 255}},
      {"FSHash", true, "late", 0, {0, 0, 0, 0}},
      {"Missing", false, "", 0, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    LuaFontRecord font;
    EXPECT_EQ(LoadLuaFontStyle(c.name, font), c.answer) << c.name;
    EXPECT_EQ(font.font_name, TString(c.font)) << c.name;
    EXPECT_EQ(font.size, c.size) << c.name;
    EXPECT_EQ((std::vector<int>{font.color.red, font.color.green, font.color.blue, font.color.alpha}), c.colour)
        << c.name;
  }
}

TEST_F(TableReadersTest, ButtonStyles) {
  struct Case {
    const char* name;
    bool answer;
    std::vector<std::string> images;
  };
  // Three images are enough, the disabled one is optional. BSTwo fails but keeps the two it read,
  // whereas without a font table no image is read at all. The font has only to be a table:
  // BSHugeN's has no entries and the answer is still true.
  const Case cases[] = {
      {"BS", true, {"up", "down", "over", "off"}},
      {"BSThree", true, {"up", "down", "over", ""}},
      {"BSTwo", false, {"up", "down", "", ""}},
      {"BSNoFont", false, {"", "", "", ""}},
      {"BSNoGraphics", false, {"", "", "", ""}},
      {"BSHugeN", true, {"a", "b", "c", ""}},
      {"Missing", false, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    LuaButtonStyle style;
    EXPECT_EQ(LoadLuaFontAndGraphics(c.name, style), c.answer) << c.name;
    EXPECT_EQ((std::vector<std::string>{style.up.CStr(), style.down.CStr(), style.over.CStr(), style.disabled.CStr()}),
              c.images)
        << c.name;
  }
}

TEST_F(TableReadersTest, FieldReadersOfSizesRectanglesColoursAndFonts) {
  Run("F = {size = {w = 2}, none = {}, rect = {x = 1, y = 2, w = 30, h = 20}, open = {x = 1, w = 30},"
      "  minus = {w = -1, h = 5}, colour = {g = 0/0, a = 1e300}, font = {size = 'x', font = 3}}");
  std::unique_ptr<TLuaTable> f = Global("F");
  ASSERT_TRUE(f);

  // Neither side may keep its -5: a side that the table lacks is overwritten as well.
  DDimension2D<float> size{-5, -5};
  EXPECT_TRUE(ReadLuaSize("size", f.get(), size));
  EXPECT_EQ(size.width, 2.0f);
  EXPECT_EQ(size.height, 1.0f) << "a missing side is 1";
  // An empty table still counts as a size, and the width of 2 from the previous read goes back to
  // 1.
  EXPECT_TRUE(ReadLuaSize("none", f.get(), size));
  EXPECT_EQ(size.width, 1.0f);
  EXPECT_FALSE(ReadLuaSize("absent", f.get(), size));
  EXPECT_FALSE(ReadLuaSize("size", nullptr, size));

  struct RectCase {
    const char* key;
    bool answer;
  };
  // "open" lacks y and h, "size" has nothing but w, and "minus" has a negative width and no
  // origin. None of them may leave a half-built shape behind.
  for (const RectCase& c : {RectCase{"rect", true}, RectCase{"open", false}, RectCase{"minus", false},
                            RectCase{"absent", false}, RectCase{"size", false}}) {
    std::shared_ptr<KVCollisionObject2D> shape;
    EXPECT_EQ(ReadLuaRectField(c.key, f.get(), shape), c.answer) << c.key;
    EXPECT_EQ(static_cast<bool>(shape), c.answer) << c.key << ": a shape only when read";
  }
  std::shared_ptr<KVCollisionObject2D> rect;
  ASSERT_TRUE(ReadLuaRectField("rect", f.get(), rect));
  ASSERT_TRUE(rect->IsKindOf(KVRect::ClassId()));
  // Both edges belong to the rectangle: x runs from 1 to 1 + 30 = 31 and y from 2 to 2 + 20 = 22,
  // so x = 32 is the first column outside.
  EXPECT_TRUE(rect->ContainsPoint(TPoint{1, 2}));
  EXPECT_TRUE(rect->ContainsPoint(TPoint{31, 22}));
  EXPECT_FALSE(rect->ContainsPoint(TPoint{32, 2}));
  EXPECT_FALSE(ReadLuaRect(nullptr, rect));

  LuaColor colour;
  // Unlike the fractions of a font record, these components are taken as plain numbers, neither
  // scaled nor clamped to 0..255. r and b are missing and g is NaN, so all three give 0.
  EXPECT_TRUE(ReadLuaColorField("colour", f.get(), colour));
  EXPECT_EQ((std::vector<int>{colour.red, colour.green, colour.blue, colour.alpha}),
            (std::vector<int>{0, 0, 0, INT_MIN}));
  EXPECT_FALSE(ReadLuaColorField("absent", f.get(), colour));
  EXPECT_FALSE(ReadLuaColor(nullptr, colour));

  LuaFont font;
  EXPECT_TRUE(ReadLuaFontField("font", f.get(), font));
  EXPECT_EQ(font.size, 0) << "text that is no number";
  EXPECT_EQ(font.name, TString("3")) << "a number read as text";
  EXPECT_FALSE(ReadLuaFontField("absent", f.get(), font));
  EXPECT_FALSE(ReadLuaFont(nullptr, font));
}

TEST_F(TableReadersTest, ListWalksStopAtTheFirstEntryThatIsNoTable) {
  Run("L = {n = 2147483647, {}, {}, 'no', {}}  E = {n = 0/0, {}}  H = {n = 1e300}");
  // The table returned by Global is a temporary that lives until the whole call has ended, so the
  // reference stays valid during the walk.
  auto count = [&](const char* name) {
    int visited = 0;
    ForEachListTable(*Global(name), [&](const TLuaTable&) { ++visited; });
    return visited;
  };
  // Entries 1 and 2 are visited and the string in entry 3 ends the walk, so the table in entry 4
  // is never seen, whatever n says.
  EXPECT_EQ(count("L"), 2);
  // The conversion of a NaN length is left open: the single entry may be visited or not, but the
  // walk has to end.
  EXPECT_LE(count("E"), 1);
  EXPECT_EQ(count("H"), 0);
}

}  // namespace
