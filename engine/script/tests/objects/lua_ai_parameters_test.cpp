// The computer players' parameter reader over real script tables, and the
// shipped table asset against the compiled-in record.
#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <set>
#include <string>

#include "engine/foundation/virtual_paths.h"
#include "engine/script/lua_table.h"
#include "engine/script/script.h"
#include "game/ai/lua_ai_parameters.h"
#include "script_test_fixture.h"

namespace {

// Fills a LuaAIParameters record from the script's global AIParameters table and compares it field
// by field. A test runs script text, takes a handle on the table and builds the record, which
// keeps its own float values and no longer needs the handle. Loops use AIParameterAt and
// AIParameterName with the same index, so a position stands for one parameter throughout. The last
// test does this with the shipped script file, so the file and the compiled-in record must be
// changed together.
class AIParametersReaderTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    script_ = std::make_unique<TScript>();
  }
  void TearDown() override {
    script_.reset();
    ScriptTest::TearDown();
  }

  std::unique_ptr<LuaAIParameters> Read(const char* text) {
    EXPECT_TRUE(script_->DoLuaString(text)) << LogText();
    std::unique_ptr<TLuaTable> table(script_->GetGlobalTable("AIParameters"));
    EXPECT_NE(table, nullptr);
    // The table handle is deleted on return, so the record may not refer back to it.
    return std::make_unique<LuaAIParameters>(table.get());
  }

  std::unique_ptr<TScript> script_;
};

TEST_F(AIParametersReaderTest, AMissingKeyReadsTheFloatNearest123456789) {
  auto p = Read("AIParameters = { ParBid01 = 2.5 }");
  EXPECT_EQ(p->ParBid01, 2.5f);
  int defaults = 0;
  for (int i = 0; i < kAIParameterCount; ++i) {
    // Floats of this size are 8 apart; 123456789 lies between 123456784 and 123456792 and rounds
    // to the nearer, the latter.
    if (*AIParameterAt(*p, i) == 123456792.0f) ++defaults;
  }
  // One parameter is given in the table, so the other 43 must hold the marker.
  EXPECT_EQ(defaults, 43);
  EXPECT_EQ(static_cast<float>(kMissingAIParameter), 123456789.0f);  // the same float
  EXPECT_EQ(lua_gettop(script_->GetState()), 0);
}

TEST_F(AIParametersReaderTest, ValuesConvertAsTheScriptConvertsThem) {
  auto p = Read(
      "AIParameters = { ParInJail01 = '0.5', ParInJail02 = {}, ParTaxi01 = true,"
      " ParTaxi02 = 0.1, ParUnowned01 = -3, ParDisValue12 = 1e300 }");
  EXPECT_EQ(p->ParInJail01, 0.5f);
  // A key that is present but has no numeric value reads as 0; the missing marker is kept for
  // absent keys.
  EXPECT_EQ(p->ParInJail02, 0.0f);
  EXPECT_EQ(p->ParTaxi01, 0.0f);
  EXPECT_EQ(p->ParTaxi02, 0.1f);  // kept at float precision
  EXPECT_NE(static_cast<double>(p->ParTaxi02), 0.1);
  EXPECT_EQ(p->ParUnowned01, -3.0f);
  EXPECT_GT(p->ParDisValue12, FLT_MAX);  // too large for a float: infinity
}

TEST_F(AIParametersReaderTest, TheRecordIsTheBaseOfTheReader) {
  auto p = Read("AIParameters = { ParNegBal01 = 9 }");
  const AIParameters* base = p.get();
  EXPECT_EQ(base->ParNegBal01, 9.0f);
}

TEST_F(AIParametersReaderTest, ReadingDoesNotDependOnTheCallersHandle) {
  ASSERT_TRUE(script_->DoLuaString("AIParameters = { ParBid01 = 4 }"));
  TLuaTable* table = script_->GetGlobalTable("AIParameters");
  LuaAIParameters p(table);
  delete table;
  EXPECT_EQ(p.ParBid01, 4.0f);
}

TEST_F(AIParametersReaderTest, WithoutATableTheBuiltInValuesServe) {
  // A null table is accepted: the record takes the shipped values and the log mentions the table's
  // name.
  LuaAIParameters p(nullptr);
  for (int i = 0; i < kAIParameterCount; ++i) {
    EXPECT_EQ(*AIParameterAt(p, i), *AIParameterAt(ShippedAIParameters(), i)) << AIParameterName(i);
  }
  EXPECT_TRUE(LogContains("AIParameters")) << LogText();
}

TEST_F(AIParametersReaderTest, TheShippedAssetAgreesWithTheCompiledInRecord) {
  // Maps the virtual path to the file in the source tree, so RunFile reads the real asset.
  RegisterVirtualFile("scripts/aiparameters.lua", KESTRANE_SOURCE_DIR "/assets/scripts/aiparameters.lua");
  ASSERT_TRUE(script_->RunFile("scripts/aiparameters.lua")) << LogText();
  std::unique_ptr<TLuaTable> table(script_->GetGlobalTable("AIParameters"));
  ASSERT_NE(table, nullptr);

  // Every key is a parameter's name, and every parameter has a key.
  std::set<std::string> names;
  for (int i = 0; i < kAIParameterCount; ++i) names.insert(AIParameterName(i));
  std::set<std::string> keys;
  lua_State* L = table->GetState();
  TLuaObjectWrapper* key = nullptr;
  // Next replaces the key on each step, while the value belongs to the caller and is deleted
  // below.
  while (TLuaObjectWrapper* value = table->Next(&key)) {
    key->Push();
    // lua_tostring changes a number to a string in place; that touches only the pushed copy, not
    // the key needed for the next step.
    std::string name = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(not a name)";
    lua_pop(L, 1);
    EXPECT_TRUE(names.count(name)) << "unknown key " << name;
    EXPECT_EQ(value->GetType(), LUA_TNUMBER) << name;
    keys.insert(name);
    delete value;
  }
  // The loop catches unknown keys; this comparison also catches a parameter the asset leaves out.
  EXPECT_EQ(keys, names);

  LuaAIParameters read(table.get());
  for (int i = 0; i < kAIParameterCount; ++i) {
    EXPECT_EQ(*AIParameterAt(read, i), *AIParameterAt(ShippedAIParameters(), i)) << AIParameterName(i);
  }
}

}  // namespace
