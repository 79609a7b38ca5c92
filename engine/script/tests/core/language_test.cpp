// The dialect's syntax: literals, operators and their priorities, numbered
// break and continue, presized constructors, UTF-16 sources and the
// compiler's error messages.
#include <string>
#include <vector>

#include "engine/script/lua/lobject.h"
#include "engine/script/lua/lopcodes.h"
#include "engine/script/lua/lstate.h"
#include "engine/script/tests/core/core_fixture.h"

namespace kestrane_core_test {
namespace {

// Adds a view of the compiled instructions, for tests that check what the compiler generates and
// not what a script prints. It reads internal structures of the interpreter, so it has to follow
// changes to their layout.
class LanguageTest : public CoreTest {
 public:
  // The instructions of the main function of a compiled text.
  std::vector<Instruction> Code(const std::string &s) {
    std::vector<Instruction> code;
    // An empty result means that the text did not compile, so callers check for it before they
    // index the vector.
    if (Load(s) != 0) return code;
    Proto *p = clvalue(L->top - 1)->l.p;
    // The instructions are copied before the pop, since the function on the stack is what keeps
    // the prototype and its code array alive.
    code.assign(p->code, p->code + p->sizecode);
    lua_pop(L, 1);
    return code;
  }
};

// Bit operators work on unsigned 32-bit values: -1 >> 28 is 0xFFFFFFFF >> 28 = 15, 4294967296 | 0
// wraps to 0, and 1 << 32 gives 1, the same as a shift by 0. Fractions are cut off, so 2.9 & 7 is
// 2. The ^ operator is exclusive or, hence 5 ^ 3 = 6 and 2 ^ 10 = 8.
TEST_F(LanguageTest, LiteralsAndOperators) {
  // The priority rows are chosen so that another grouping would change the result. 2 * 3 & 1 is 2
  // * (3 & 1) = 2, where (2 * 3) & 1 would be 0. 1 & 3 ^ 2 is 1 & (3 ^ 2) = 1, where (1 & 3) ^ 2
  // would be 3. -2 & 255 negates first and gives 254. In 1 + 2 .. 3 & 1 both sides of the
  // concatenation are worked out first, 3 and 1, which join to 31.
  ExpectOut(
           {
               {"emit(0xFF, 0xFFFFFFFF, 0x10, 0xabcdef)", "255,4294967295,16,11259375\n"},
               {"emit(0x123456789)", "syntax: test:1: `)' expected near `9'"},  // a ninth digit starts a token
               {"emit(0xg)", "0\n"},  // the position after x always counts
               {"emit(0xF0 & 0x3C, 0xF0 | 0x0F, 1 << 31, 1 << 32, -1 >> 28)", "48,255,2147483648,1,15\n"},
               {"emit(-1 & 0xFF, 2.9 & 7, 4294967296 | 0, 5 ^ 3, 2 ^ 10)", "255,2,0,6,8\n"},
               {"emit(1 & 3 | 4, 2 * 3 & 1, -2 & 255, 1 & 3 ^ 2)", "5,2,254,1\n"},
               {"emit(1 + 2 .. 3 & 1)", "31\n"},
               {"emit(2 ^ 3 ^ 2)", "3\n"},  // right associative: 2 ^ (3 ^ 2)
               {"emit('\\x41\\x4a\\x4A\\xg', '\\65\\066')", "AJJxg,AB\n"},
               {"emit(L\"\\x41\\x263A\", L\"\\x41x\", L\"\", L\"\\xg\")", "w:A\\u263A,w:Ax,w:,w:xg\n"},
               {"local L = 1 emit(L + 1)", "2\n"},
               {"emit(L\"caf\\233\")", "w:caf\\u00E9\n"},
               {"emit('a' .. 1 .. 2)", "a12\n"},
               {"emit(L\"a\" .. 1 .. L\"b\")", "w:a1b\n"},
               {"emit(#!x\n)", "syntax: test:1: unexpected symbol near `#'"},
               {"#!/usr/bin/env kscript\nemit(1)", "1\n"},
               {"emit([[\nab\n[[c]]\n]])", "ab\n[[c]]\n\n"},
           });
}

// The break rows separate two checks. 0 and 101 are refused as numbers out of range, while 2 is a
// valid number that fails because just one loop encloses it.
TEST_F(LanguageTest, CompileErrors) {
  ExpectRun(
           {
               {"x = 1..2", "syntax: test:1: ambiguous syntax (decimal point x string concatenation) near `1..'"},
               {"x = 1e", "syntax: test:1: malformed number near `1e'"},
               {"x = '\\300'", "syntax: test:1: escape sequence too large near `''"},
               {"x = 'abc", "syntax: test:1: unfinished string near `<eof>'"},
               {"x = 'ab\nc'", "syntax: test:1: unfinished string near `'ab'"},
               {"x = \x01", "syntax: test:1: invalid control char near `char(1)'"},
               {"x = { & x }", "syntax: test:1: size expected following & (line 1) near `x'"},
               {"x = { & 2, 1 }", "syntax: test:1: unexpected symbol near `,'"},
               {"while true do break 0 end", "syntax: test:1: loop block number out of range near `0'"},
               {"while true do break 101 end", "syntax: test:1: loop block number out of range near `101'"},
               {"while true do break 1.5 end", "syntax: test:1: loop block number must be integer near `1.5'"},
               {"while true do break 2 end", "syntax: test:1: no loop to break near `end'"},
               {"do continue end", "syntax: test:1: no loop to continue near `end'"},
               {"f L\"x\"", "syntax: test:1: function arguments expected near `L\"x\"'"},
               {"x = = 1", "syntax: test:1: unexpected symbol near `='"},
               {"if x then", "syntax: test:1: `end' expected near `<eof>'"},
               {"local function f()\n\nreturn 1", "syntax: test:3: `end' expected (to close `function' at line 1) near `<eof>'"},
           });
  // Limits keep their classic messages.
  std::string manyLocals = "local a0";
  // The names a0 to a200 make 201 locals, one more than the limit.
  for (int i = 1; i < 201; i++) manyLocals += ", a" + std::to_string(i);
  EXPECT_EQ(Run(manyLocals), "syntax: test:1: too many local variables (limit=200) near `<eof>'");
  // rfind with position 0 matches at the start of the text or not at all, so these checks compare
  // the beginning of the message and leave the token after "near" open.
  EXPECT_EQ(Run("x = " + std::string(300, '(') + "1" + std::string(300, ')')).rfind("syntax: test:1: too many syntax levels", 0), 0u);
  std::string longCond = "while ";
  for (int i = 0; i < 60; i++) longCond += "x" + std::to_string(i) + " and ";
  longCond += "true do end";
  EXPECT_EQ(Run(longCond).rfind("syntax: test:1: `while' condition too complex", 0), 0u);
}

// The number after break or continue counts loops outwards from the innermost, which is 1. In the
// nested row continue 2 at j = 2 moves on to the next i, so each i logs just j = 1 and the 'never'
// line is skipped. In the repeat row continue goes on to the until test, so the loop still ends at
// n = 5.
TEST_F(LanguageTest, BreakAndContinue) {
  // In the first closure row each function shares x with its iteration. Iterations 1 and 3 go on
  // to x = x + 1 and give 11 and 31, while iteration 2 leaves by continue before that step and
  // gives 20.
  ExpectOut(
           {
               {"local x, n = 0, 0 while x < 5 do x = x + 1 if x == 2 then continue end n = n + x end emit(n)", "13\n"},
               {"local n = 0 repeat n = n + 1 if n < 3 then continue end until n >= 5 emit(n)", "5\n"},
               {"local s = 0 for i = 1, 5 do if i == 3 then continue end s = s + i end emit(s)", "12\n"},
               {"local s = '' for k, v in ipairs({'a','b','c'}) do if k == 2 then continue end s = s .. v end emit(s)", "ac\n"},
               {"local log = '' local i = 0 while i < 3 do i = i + 1 for j = 1, 3 do if j == 2 then continue 2 end "
                "log = log .. i .. j .. ' ' end log = log .. 'never' end emit(log)",
                "11 21 31 \n"},
               {"local n = 0 for i = 1, 3 do for j = 1, 3 do n = n + 1 break 2 end end emit(n)", "1\n"},
               {"local n = 0 while true do repeat n = n + 1 if n > 3 then break 2 end until false end emit(n)", "4\n"},
               // Closures made in an iteration keep that iteration's locals,
               // whether the iteration ends normally, by continue or by break.
               {"local f = {} for i = 1, 3 do local x = i * 10 f[i] = function() return x end "
                "if i == 2 then continue end x = x + 1 end emit(f[1](), f[2](), f[3]())",
                "11,20,31\n"},
               {"local f = {} local i = 0 while i < 2 do i = i + 1 for j = 1, 2 do local c = i * 10 + j "
                "f[table.getn(f) + 1] = function() return c end continue 2 end end emit(f[1](), f[2]())",
                "11,21\n"},
               {"local f = {} local i = 0 while i < 3 do i = i + 1 local c = i f[i] = function() return c end "
                "for j = 1, 2 do continue 2 end end emit(f[1](), f[2](), f[3]())",
                "1,2,3\n"},
               {"local f while true do local x = 5 f = function() return x end break end emit(f())", "5\n"},
           });
}

// The first number after & sizes the hash part and the second the array part. The hash field holds
// an exponent plus one, with 0 for none: 1 gives 1, 2 gives 2, 8 gives 4 and 16 gives 5. Listed
// items can raise a declared size, as in the row that declares 2 array slots but lists 3 items and
// gets 3.
TEST_F(LanguageTest, ConstructorSizes) {
  struct SizeCase {
    const char *source;
    int arrayField;  // B of OP_NEWTABLE (encoded size)
    int hashField;   // C of OP_NEWTABLE
  };
  const SizeCase cases[] = {
      {"local t = {}", 0, 0},
      {"local t = { & 8 }", 0, 4},
      {"local t = { & 8 & 4 }", 4, 4},
      {"local t = { & 16 & 4; 1, 2, x = 3 }", 4, 5},
      {"local t = { & 1 & 2 ; 1, 2, 3 }", 3, 1},
      {"local t = { 1, 2, 3, x = 1, y = 2 }", 3, 2},
  };
  for (const SizeCase &c : cases) {
    std::vector<Instruction> code = Code(c.source);
    ASSERT_FALSE(code.empty()) << c.source;
    EXPECT_EQ(GET_OPCODE(code[0]), OP_NEWTABLE) << c.source;
    EXPECT_EQ(GETARG_B(code[0]), c.arrayField) << c.source;
    EXPECT_EQ(GETARG_C(code[0]), c.hashField) << c.source;
  }
  EXPECT_EQ(Out("local t = { & 8 & 4 ; 'a', 'b', k = 1 } emit(t[1], t[2], t.k)"), "a,b,1\n");
}

// The operands are locals, and the opcode is looked for anywhere in the code because the
// declaration and the final return add instructions of their own.
TEST_F(LanguageTest, OpcodeNumbering) {
  struct OpCase {
    const char *source;
    OpCode op;
  };
  const OpCase cases[] = {
      {"local a, b; a = a & b", OP_BAND}, {"local a, b; a = a | b", OP_BOR},
      {"local a, b; a = a << b", OP_SHL}, {"local a, b; a = a >> b", OP_SHR},
      {"local a, b; a = a ^ b", OP_POW},  {"local a, b; a = a .. b", OP_CONCAT},
  };
  for (const OpCase &c : cases) {
    std::vector<Instruction> code = Code(c.source);
    bool found = false;
    for (Instruction i : code) found = found || GET_OPCODE(i) == c.op;
    EXPECT_TRUE(found) << c.source;
  }
  // Compiled chunks store opcodes as these numbers, so adding or moving an entry in the
  // enumeration changes the meaning of chunks dumped earlier.
  EXPECT_EQ(OP_BAND, 16);
  EXPECT_EQ(OP_POW, 20);
  EXPECT_EQ(OP_RETURN, 31);
  EXPECT_EQ(OP_CLOSURE, 38);
}

// Writes a little-endian byte-order mark and then each character as two bytes, low byte first. An
// entry in wide replaces the character at that index with a 16-bit unit: 0x263A becomes the bytes
// 3A 26. The cast to unsigned char keeps bytes above 127 from turning into negative values.
std::string Utf16(const std::string &ascii, const std::vector<std::pair<size_t, unsigned>> &wide = {}) {
  std::string out = "\xFF\xFE";
  for (size_t i = 0; i < ascii.size(); i++) {
    unsigned unit = static_cast<unsigned char>(ascii[i]);
    for (auto &w : wide)
      if (w.first == i) unit = w.second;
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

TEST_F(LanguageTest, Utf16Sources) {
  std::string text = "local x = 40 + 2\nemit(x, 'ok')";
  EXPECT_EQ(Out(Utf16(text)), Out(text));
  // The ? of the literal becomes the unit 0x263A.
  std::string wide = "emit(L\"a?\")";
  // Index 8 is the position of the ? counted from 0, so any edit to the text before it must move
  // the index too. The same holds for index 4 in the next check and index 6 in the one after,
  // where 0x141 & 0xFF = 0x41 is the letter A.
  EXPECT_EQ(Out(Utf16(wide, {{8, 0x263A}})), "w:a\\u263A\n");
  // A character above 255 outside a literal.
  EXPECT_EQ(Run(Utf16("x = ?", {{4, 0x4E00}})), "syntax: test:1: invalid wide char near `char(19968)'");
  // A narrow literal keeps the low byte.
  EXPECT_EQ(Out(Utf16("emit('?')", {{6, 0x141}})), "A\n");
  // An odd trailing byte ends the input.
  EXPECT_EQ(Out(Utf16("emit(1)") + "\x20"), "1\n");
}

}  // namespace
}  // namespace kestrane_core_test
