/*
 * Opens a script state for each test, runs source texts in it and turns the outcome into strings
 * that can be compared. Load feeds a text to lua_load through a one-shot reader, Run calls the
 * loaded function and returns the error text or an empty string, and Out wraps Run to return what
 * the script emitted. Emitted text reaches the output string through a raw pointer held in the
 * emit closure, which ties the state to the life of the fixture. SetUp has to run before the other
 * methods, since they use L without checking it.
 */
#include "engine/script/tests/core/core_fixture.h"

#include <cstdio>
#include <cstring>

namespace kestrane_core_test {

namespace {
struct Reader {
  const std::string *bytes;
  bool done;
};
// Hands lua_load the whole buffer on the first call and null on the second, which ends the input.
const char *ReadAll(lua_State *, void *ud, size_t *size) {
  Reader *r = static_cast<Reader *>(ud);
  if (r->done) return nullptr;
  r->done = true;
  *size = r->bytes->size();
  return r->bytes->data();
}
}  // namespace

std::string ValueText(lua_State *L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return lua_toboolean(L, idx) ? "true" : "false";
    case LUA_TNUMBER: {
      char buf[64];
      // Fourteen digits print whole values such as 4294967295 in full, without an exponent.
      snprintf(buf, sizeof(buf), "%.14g", lua_tonumber(L, idx));
      return buf;
    }
    case LUA_TSTRING:
      // The explicit length keeps zero bytes inside the string.
      return std::string(lua_tostring(L, idx), lua_strlen(L, idx));
    case LUA_TWSTRING: {
      const lua_WChar *w = lua_towstring(L, idx);
      size_t n = lua_strlen(L, idx);
      std::string s = "w:";
      for (size_t i = 0; i < n; i++) {
        if (w[i] < 128) {
          s += static_cast<char>(w[i]);
        } else {
          char buf[16];
          snprintf(buf, sizeof(buf), "\\u%04X", w[i]);
          s += buf;
        }
      }
      return s;
    }
    default:
      return lua_typename(L, lua_type(L, idx));
  }
}

int Emit(lua_State *L) {
  std::string *out = static_cast<std::string *>(lua_touserdata(L, lua_upvalueindex(1)));
  int n = lua_gettop(L);
  for (int i = 1; i <= n; i++) {
    if (i > 1) *out += ",";
    *out += ValueText(L, i);
  }
  *out += "\n";
  return 0;
}

int WriteChunk(lua_State *, const void *p, size_t size, void *ud) {
  static_cast<ChunkBuffer *>(ud)->bytes.append(static_cast<const char *>(p), size);
  return 1;
}

void CoreTest::SetUp() {
  L = lua_open();
  ASSERT_NE(L, nullptr);
  luaopen_base(L);
  luaopen_string(L);
  luaopen_table(L);
  lua_settop(L, 0);
  lua_pushstring(L, "emit");
  // The output string must stay in place until lua_close, because finalisers that run there may
  // still call emit.
  lua_pushlightuserdata(L, &output);
  lua_pushcclosure(L, Emit, 1);
  lua_settable(L, LUA_GLOBALSINDEX);
}

void CoreTest::TearDown() {
  // L is null when a test has closed the state itself.
  if (L) lua_close(L);
}

int CoreTest::Load(const std::string &bytes, const char *name) {
  Reader r{&bytes, false};
  return lua_load(L, ReadAll, &r, name);
}

std::string CoreTest::Run(const std::string &source, const char *name) {
  int top = lua_gettop(L);
  int status = Load(source, name);
  if (status != 0) {
    std::string msg = (status == LUA_ERRSYNTAX ? "syntax: " : "load: ") + ValueText(L, -1);
    lua_settop(L, top);
    return msg;
  }
  status = lua_pcall(L, 0, 0, 0);
  if (status != 0) {
    std::string msg = "error: " + ValueText(L, -1);
    lua_settop(L, top);
    return msg;
  }
  lua_settop(L, top);
  return "";
}

std::string CoreTest::Out(const std::string &source) {
  output.clear();
  std::string err = Run(source);
  // Text emitted before the failure stays in front of the error message.
  if (!err.empty()) return output + err;
  return output;
}

void CoreTest::ExpectOutAlsoUnderStress(const std::string &source, const std::string &expected) {
  EXPECT_EQ(Out(source), expected);
  // A mismatch in an EXPECT does not leave the function, so the stress setting is still switched
  // off at the end.
  lua_setgcstress(L, 1);
  EXPECT_EQ(Out(source), expected) << "with a collection at every point";
  lua_setgcstress(L, 0);
}

std::string CoreTest::Dump(const std::string &source) {
  ChunkBuffer buf;
  if (Load(source) != 0) return "";
  lua_dump(L, WriteChunk, &buf);
  lua_pop(L, 1);
  return buf.bytes;
}

void CoreTest::ExpectOut(const std::vector<Case> &cases) {
  for (const Case &c : cases) EXPECT_EQ(Out(c.source), c.expected) << c.source;
}

void CoreTest::ExpectRun(const std::vector<Case> &cases) {
  for (const Case &c : cases) EXPECT_EQ(Run(c.source), c.expected) << c.source;
}

}  // namespace kestrane_core_test
