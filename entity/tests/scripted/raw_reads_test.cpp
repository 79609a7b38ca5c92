// Descriptions, styles and class lists with metatables: the layer reads
// them raw, so no __index runs and no list walk outlasts the entries the
// table holds.
#include <functional>
#include <memory>
#include <string>

#include "entity/class_definition.h"
#include "entity/lua_readers.h"
#include "entity/static_entity_2d.h"
#include "entity/tests/support/layer_script_test_support.h"
#include "entity/text_entity_2d.h"

namespace {

class RawReadsTest : public LayerScriptTest {
 protected:
  void SetUp() override {
    LayerScriptTest::SetUp();
    // Answer(v): a metatable whose __index counts its calls and answers v
    // for every key, the first thousand times (so that a reader which does
    // call it still ends, with the count to show for it).
    Run("calls = 0 "
        "function Answer(value) return {__index = function() "
        "  calls = calls + 1  if calls <= 1000 then return value end end} end");
  }
};

TEST_F(RawReadsTest, NoMetamethodRunsWhileTheLayerReads) {
  struct Case {
    const char* what;
    const char* table;  // D
    std::function<bool(const TLuaTable&)> read_as_empty;
  };
  const Case cases[] = {
      {"placements", "{position = setmetatable({n = 2147483647}, Answer({x = 1, y = 2}))}",
       [](const TLuaTable& d) {
         auto entity = StaticEntity2D::Create("", TVec2());
         entity->LoadFromTable(d);
         return entity->GetPlacements().empty();
       }},
      {"localised texts", "{localisation = setmetatable({n = 2147483647}, Answer({label = 'k'}))}",
       [](const TLuaTable& d) {
         auto text = TextEntity2D::CreateAt("", 0, TVec2(), 10, 10);
         text->LoadFromTable(d);
         return text->GetTexts().empty();
       }},
      {"class list", "setmetatable({n = 2147483647}, Answer({Name = 'N', Id = 1}))",
       [](const TLuaTable& d) {
         core::ClassDefinition classes;
         classes.LoadFromTable(d);
         return classes.GetEntries().empty();
       }},
      {"description fields", "setmetatable({}, Answer(5))",
       [](const TLuaTable& d) {
         auto entity = StaticEntity2D::Create("", TVec2());
         entity->LoadFromTable(d);
         return entity->GetLabel().IsEmpty() && entity->GetEntityClassId() == -1 && entity->GetId() == -1;
       }},
      {"sub-tables", "setmetatable({}, Answer({x = 1, y = 2, w = 3, h = 4, r = 9}))",
       [](const TLuaTable& d) {
         auto entity = StaticEntity2D::Create("", TVec2());
         entity->LoadFromTable(d);
         DDimension2D<float> size;
         LuaColor colour;
         return !entity->GetHotSpot() && !ReadLuaSize("scale", &d, size) && !ReadLuaColorField("tint", &d, colour);
       }},
      {"point", "setmetatable({}, Answer(7))",
       [](const TLuaTable&) {
         TVec2 point(-1, -1);
         return LoadLuaPoint("D", point) && point == TVec2(0, 0);
       }},
      {"font record and graphics", "setmetatable({}, Answer('name'))",
       [](const TLuaTable& d) {
         LuaFontRecord font;
         LuaButtonStyle style;
         return !ReadLuaFontRecord(&d, font) && !ReadLuaGraphics(&d, style) && style.up.IsEmpty();
       }},
  };
  for (const Case& c : cases) {
    Run(std::string("calls = 0  D = ") + c.table);
    EXPECT_TRUE(c.read_as_empty(*Global("D"))) << c.what;
    EXPECT_EQ(GlobalInt("calls"), 0) << c.what;
  }
}

// An __index that answers a fresh table for ever, behind an "n" of 2^31 - 1:
// start-up reading it must end.
TEST_F(RawReadsTest, AnEndlessListBehindAMetatableEnds) {
  Run("T1 = {} "
      "T1.position = setmetatable({}, {__index = function() return {x = 1, y = 2} end}) "
      "T1.position.n = 2147483647 "
      "T1.localisation = T1.position");
  auto text = TextEntity2D::CreateAt("", 0, TVec2(), 10, 10);
  text->LoadFromTable(*Global("T1"));
  EXPECT_TRUE(text->GetPlacements().empty());
  EXPECT_TRUE(text->GetTexts().empty());
  core::ClassDefinition classes;
  classes.LoadFromTable(*std::unique_ptr<TLuaTable>(Global("T1")->GetTable("position")));
  EXPECT_TRUE(classes.GetEntries().empty());
}

}  // namespace
