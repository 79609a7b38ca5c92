// Compiled chunks: the writer's format, loading in either byte order, and
// the refusal of every malformed chunk with status 1 and a message.
#include <cstring>
#include <string>

#include "engine/script/chunk_cache.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/tests/core/core_fixture.h"

namespace kestrane_core_test {
namespace {

using ChunkTest = CoreTest;

const char kProgram[] =
    "local t = { & 4 ; 1, 2, 3, x = 'y' }\n"
    "local function add(a, b) return a + b end\n"
    "local w = L\"w\\x263A\"\n"
    "local s = 0\n"
    "for i = 1, 10 do if i == 5 then continue end s = add(s, i) end\n"
    "local function many() return 1, 2, 3 end\n"
    "local all = {many()}\n"
    "local function pass(...) return many() end\n"
    "emit(s, t.x, w, 0xF0 & 0x3C, 5 ^ 3, nil, table.getn(all), pass())\n";

// Rewrites a little-endian chunk in big-endian order, field by field.
class Swapper {
 public:
  explicit Swapper(std::string bytes) : b_(std::move(bytes)) {}
  std::string Run() {
    pos_ = 5;
    b_[pos_++] = 0;  // byte order: big-endian
    pos_ += 8;  // the size bytes
    Swap(8);  // test number
    Function();
    return b_;
  }

 private:
  void Swap(size_t n) {
    for (size_t i = 0; i < n / 2; i++) std::swap(b_[pos_ + i], b_[pos_ + n - 1 - i]);
    pos_ += n;
  }
  uint32_t Int() {
    uint32_t v;
    std::memcpy(&v, &b_[pos_], 4);
    Swap(4);
    return v;
  }
  void String() { pos_ += Int(); }
  void Function() {
    String();
    Int();
    pos_ += 4;
    uint32_t n = Int();
    for (uint32_t i = 0; i < n; i++) Int();
    n = Int();
    for (uint32_t i = 0; i < n; i++) {
      String();
      Int();
      Int();
    }
    n = Int();
    for (uint32_t i = 0; i < n; i++) String();
    n = Int();
    for (uint32_t i = 0; i < n; i++) {
      int type = b_[pos_++];
      if (type == LUA_TNUMBER) Swap(8);
      if (type == LUA_TSTRING) String();
      if (type == LUA_TWSTRING) {
        uint32_t units = Int();
        for (uint32_t u = 0; u < units; u++) Swap(2);
      }
    }
    n = Int();
    for (uint32_t i = 0; i < n; i++) Function();
    n = Int();
    for (uint32_t i = 0; i < n; i++) Int();
  }
  std::string b_;
  size_t pos_ = 0;
};

TEST_F(ChunkTest, HeaderHasTheFixedLayout) {
  std::string chunk = Dump(kProgram);
  ASSERT_GT(chunk.size(), 20u);
  const unsigned char expected[] = {0x1B, 'L', 'u', 'a', 0x50, 1, 4, 4, 4, 6, 8, 9, 9, 8};
  EXPECT_EQ(0, std::memcmp(chunk.data(), expected, sizeof(expected)));
  double test;
  std::memcpy(&test, chunk.data() + 14, 8);
  EXPECT_EQ(test, 31415926.535897933);
}

TEST_F(ChunkTest, DumpedChunksRunTheSameInEitherByteOrder) {
  std::string expected = Out(kProgram);
  ASSERT_EQ(expected, "50,y,w:w\\u263A,48,6,nil,3,1,2,3\n");
  std::string chunk = Dump(kProgram);
  EXPECT_EQ(Out(chunk), expected);
  EXPECT_EQ(Out(Swapper(chunk).Run()), expected);
  // Functions with upvalues and C functions are not dumped.
  lua_pushcfunction(L, Emit);
  ChunkBuffer buf;
  EXPECT_EQ(lua_dump(L, WriteChunk, &buf), 0);
  lua_settop(L, 0);
}

// A text loaded through the chunk cache, first compiled and then from the
// compiled chunk, runs and fails exactly as the text loaded directly: the
// same output, the same source name and line in a runtime error, the same
// syntax error.
TEST_F(ChunkTest, CachedLoadsBehaveAsTheText) {
  const auto run = [this](const std::string& text, bool cached) {
    output.clear();
    const int status = cached ? LoadBufferCached(L, text.data(), text.size(), "cached text")
                              : luaL_loadbuffer(L, text.data(), text.size(), "cached text");
    std::string result = std::to_string(status) + ":";
    if (status == 0) result += std::to_string(lua_pcall(L, 0, 0, 0)) + ":";
    if (lua_gettop(L) > 0 && lua_isstring(L, -1)) result += lua_tostring(L, -1);
    lua_settop(L, 0);
    return result + "|" + output;
  };
  const std::string texts[] = {
      kProgram,
      "local x = 1\nlocal function f() error('boom') end\nf()\n",
      "local t = nil\nemit(1)\nlocal y = t.field\n",
      "local x = = 1\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string expected = run(text, false);
    EXPECT_EQ(run(text, true), expected) << "compiled and cached";
    EXPECT_EQ(run(text, true), expected) << "from the cache";
  }
}

TEST_F(ChunkTest, EveryConstructSurvivesTheRoundTrip) {
  const char *sources[] = {
      "local a, b, c = 1, nil, true emit(a, b, c, not c, -a)",
      "local t = {} t.x = 1 t[2] = 'y' emit(t.x, t[2], t.z == nil)",
      "local s = '' for k, v in pairs({10, 20}) do s = s .. k .. v end emit(s)",
      "local n = 0 while n < 10 do n = n + 1 if n > 5 then break end end repeat n = n - 1 until n < 3 emit(n)",
      "local function f(...) return arg.n, unpack(arg) end emit(f(1, 2, 3))",
      "local up = 1 local function g() up = up + 1 return up end g() emit(g())",
      "local o = {v = 3} function o:m(x) return self.v * x end emit(o:m(2), o.m(o, 3))",
      "emit(1 < 2, 2 <= 1, 'a' == 'a', 1 ~= 2, 3 & 5, 3 | 5, 1 << 4, 256 >> 4, 6 ^ 3, 7 / 2, 7 - 2, 3 * 3)",
      "local x = nil or 'd' and 'e' emit(x, false and 1 or 2)",
      "local t = { & 2 & 2 ; 1, 2, 3, [10] = 4, k = L\"v\" } emit(t[1], t[3], t[10], t.k)",
      "local function f() return f end emit(type(f()))",
  };
  for (const char *src : sources) {
    std::string expected = Out(src);
    ASSERT_EQ(expected.find("error"), std::string::npos) << src << ": " << expected;
    ASSERT_EQ(expected.find("syntax"), std::string::npos) << src << ": " << expected;
    std::string chunk = Dump(src);
    EXPECT_EQ(Out(chunk), expected) << src;
    EXPECT_EQ(Out(Swapper(chunk).Run()), expected) << src;
  }
}

TEST_F(ChunkTest, HeaderErrors) {
  std::string chunk = Dump(kProgram);
  struct HeaderCase {
    size_t offset;
    char value;
    const char *message;
  };
  const HeaderCase cases[] = {
      {1, 'X', "bad signature in chunk"},
      {4, 0x51, "chunk too new: read version 5.1; expected at most 5.0"},
      {4, 0x40, "chunk too old: read version 4.0; expected at least 5.0"},
      {6, 8, "virtual machine mismatch in chunk: size of int is 4 but read 8"},
      {7, 8, "virtual machine mismatch in chunk: size of size_t is 4 but read 8"},
      {9, 7, "virtual machine mismatch in chunk: size of OP is 6 but read 7"},
      {13, 4, "virtual machine mismatch in chunk: size of number is 8 but read 4"},
      {20, 0x10, "unknown number format in chunk"},
  };
  for (const HeaderCase &c : cases) {
    std::string bad = chunk;
    bad[c.offset] = c.value;
    EXPECT_EQ(Run(bad, "=chunk"), std::string("load: ") + c.message) << c.offset;
  }
  EXPECT_EQ(Run(chunk.substr(0, 30), "@file.out"), "load: unexpected end of file in file.out");
  EXPECT_EQ(Run(chunk.substr(0, 30), chunk.c_str()), "load: unexpected end of file in binary string");
}

TEST_F(ChunkTest, TruncationsAreRefused) {
  std::string chunk = Dump(kProgram);
  for (size_t len = 1; len < chunk.size(); len++) {
    int status = Load(chunk.substr(0, len));
    EXPECT_EQ(status, LUA_ERRRUN) << len;
    lua_settop(L, 0);
  }
}

// Stops a run that a damaged jump turned into an endless loop.
void StopLongRuns(lua_State *L, lua_Debug *) {
  lua_pushstring(L, "too long");
  lua_error(L);
}

TEST_F(ChunkTest, BitFlipsNeverCrash) {
  std::string chunk = Dump(kProgram);
  lua_sethook(L, StopLongRuns, LUA_MASKCOUNT, 100000);
  int loaded = 0, refused = 0;
  // The first byte is left alone: without it the bytes are read as text.
  for (size_t i = 1; i < chunk.size(); i++) {
    for (int bit = 0; bit < 8; bit++) {
      std::string bad = chunk;
      bad[i] = static_cast<char>(bad[i] ^ (1 << bit));
      int status = Load(bad);
      if (status == 0) {
        loaded++;
        lua_pcall(L, 0, 0, 0);  // whatever it does, it must not crash
      } else {
        refused++;
        EXPECT_EQ(status, LUA_ERRRUN);
        EXPECT_TRUE(lua_isstring(L, -1));
      }
      lua_settop(L, 0);
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

TEST_F(ChunkTest, CheckerRefusesBadCode) {
  // The last instruction of the main function is OP_RETURN (31); make it a
  // jump instead and the chunk is refused.
  std::string chunk = Dump("local x = 1");
  ASSERT_GE(chunk.size(), 4u);
  std::string bad = chunk;
  bad[bad.size() - 4] = 24;  // opcode bits of the last instruction (little-endian)
  EXPECT_EQ(Run(bad, "=chunk"), "load: bad code in chunk");
  // A bad constant type.
  std::string k = Dump("local s = 'abc'");
  size_t at = k.find("abc");
  ASSERT_NE(at, std::string::npos);
  k[at - 5] = 7;  // the type byte before the string's size
  EXPECT_EQ(Run(k, "=chunk"), "load: bad constant type (7) in chunk");
}

// The array size of a table-creation instruction in a chunk is held to the
// same limit as the one a script asks for.
TEST_F(ChunkTest, EncodedTableSizesBeyondTheLimitOverflow) {
  std::string chunk = Dump("local t = {}");
  ASSERT_GE(chunk.size(), 8u);
  for (uint32_t b : {0xC2u, 0xE7u}) {  // 2 * 2^24, 7 * 2^28
    std::string big = chunk;
    uint32_t newtable;
    std::memcpy(&newtable, &big[big.size() - 8], 4);  // before the final OP_RETURN
    ASSERT_EQ(newtable & 0x3F, 10u);
    newtable = (newtable & ~(0x1FFu << 15)) | b << 15;
    std::memcpy(&big[big.size() - 8], &newtable, 4);
    std::string result = Run(big, "=chunk");
    EXPECT_NE(result.find("table overflow"), std::string::npos) << b << ": " << result;
  }
}

// A main function that declares upvalues and reads and writes its second:
// the closure made for a main function has none, so the chunk is refused.
TEST_F(ChunkTest, MainFunctionWithUpvaluesIsRefused) {
  std::string chunk = Dump("").substr(0, 22);  // the header
  auto add_int = [&chunk](uint32_t v) { chunk.append(reinterpret_cast<const char *>(&v), 4); };
  auto op = [](uint32_t code, uint32_t a, uint32_t b) { return code | b << 15 | a << 24; };
  add_int(0);  // no source name
  add_int(0);  // line defined
  chunk += std::string("\2\0\0\2", 4);  // upvalues, parameters, vararg, registers
  for (int list = 0; list < 5; list++) add_int(0);  // lines, locals, upvalue names, constants, functions
  add_int(3);
  add_int(op(4, 0, 1));   // OP_GETUPVAL 0 1
  add_int(op(8, 0, 1));   // OP_SETUPVAL 0 1
  add_int(op(31, 0, 1));  // OP_RETURN 0 1
  EXPECT_EQ(Run(chunk, "=chunk"), "load: bad code in chunk");
}

}  // namespace
}  // namespace kestrane_core_test
