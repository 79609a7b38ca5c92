// string.format: the C library's conversions plus the engine's options
// Q (quoted with escapes, narrow or wide), B (boolean) and b (raw binary).
//
// [SECTION] Format items
// [SECTION] Quoting
// [SECTION] Binary output
// [SECTION] format

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lstrlib.h"

namespace {

// ---------------------------------------------------------------------------
// [SECTION] Format items
// ---------------------------------------------------------------------------

constexpr int kMaxItem = 512;   // room for one formatted item
constexpr int kMaxFormat = 20;  // longest "%..." item
constexpr char kFlags[] = "-+ #0";

// Copies the item spec after '%' (flags, width, precision, conversion) into
// form and returns a pointer to the conversion letter.
const char *ScanFormat(lua_State *L, const char *strfrmt, char *form, bool *hasprecision) {
  const char *p = strfrmt;
  while (*p != '\0' && std::strchr(kFlags, *p)) p++;
  if (std::isdigit(static_cast<unsigned char>(*p))) p++;  // width, two digits at most
  if (std::isdigit(static_cast<unsigned char>(*p))) p++;
  if (*p == '.') {
    p++;
    *hasprecision = true;
    if (std::isdigit(static_cast<unsigned char>(*p))) p++;  // precision, two digits at most
    if (std::isdigit(static_cast<unsigned char>(*p))) p++;
  }
  if (std::isdigit(static_cast<unsigned char>(*p)))
    luaL_error(L, "invalid format (width or precision too long)");
  if (p - strfrmt + 2 > kMaxFormat)  // +2 for the '%' and the conversion
    luaL_error(L, "invalid format (too long)");
  form[0] = '%';
  std::memcpy(form + 1, strfrmt, p - strfrmt + 1);
  form[p - strfrmt + 2] = '\0';
  return p;
}

void AddFormatted(luaL_Buffer *b, const char *buff, int n) {
  if (n > 0) luaL_addlstring(b, buff, n < kMaxItem ? static_cast<size_t>(n) : kMaxItem - 1);
}

// ---------------------------------------------------------------------------
// [SECTION] Quoting
// ---------------------------------------------------------------------------

// Option q: a string the lexer reads back as the same bytes.
void AddQuoted(lua_State *L, luaL_Buffer *b, int arg) {
  size_t l;
  const char *s = luaL_checklstring(L, arg, &l);
  luaL_putchar(b, '"');
  for (; l > 0; l--, s++) {
    switch (*s) {
      case '"':
      case '\\':
      case '\n':
        luaL_putchar(b, '\\');
        luaL_putchar(b, *s);
        break;
      case '\0':
        luaL_addlstring(b, "\\000", 4);
        break;
      default:
        luaL_putchar(b, *s);
        break;
    }
  }
  luaL_putchar(b, '"');
}

// The escape letter of control characters 7 to 13, or 0.
char ControlEscape(unsigned c) {
  static const char kLetters[] = "abtnvfr";  // 7 8 9 10 11 12 13
  return (c >= 7 && c <= 13) ? kLetters[c - 7] : 0;
}

// Adds one character of a Q-quoted text; wide texts escape units of 256 and
// above as four hexadecimal digits.
void AddQuotedChar(luaL_Buffer *b, unsigned c, bool wide) {
  char esc = ControlEscape(c);
  if (esc) {
    luaL_putchar(b, '\\');
    luaL_putchar(b, esc);
  } else if (c == '"' || c == '\\') {
    luaL_putchar(b, '\\');
    luaL_putchar(b, c);
  } else if (c >= 256 || !std::isprint(static_cast<int>(c))) {
    char hex[8];
    int n = std::snprintf(hex, sizeof hex, wide ? "\\x%04x" : "\\x%02x", c);
    luaL_addlstring(b, hex, static_cast<size_t>(n));
  } else {
    luaL_putchar(b, c);
  }
}

void AddQuotedEscaped(lua_State *L, luaL_Buffer *b, int arg) {
  if (lua_type(L, arg) == LUA_TWSTRING) {
    size_t n = lua_strlen(L, arg);
    const lua_WChar *ws = lua_towstring(L, arg);
    luaL_addlstring(b, "L\"", 2);
    for (size_t i = 0; i < n; i++) AddQuotedChar(b, ws[i], true);
    luaL_putchar(b, '"');
    return;
  }
  size_t l;
  const char *s = luaL_checklstring(L, arg, &l);
  luaL_putchar(b, '"');
  for (size_t i = 0; i < l; i++) AddQuotedChar(b, static_cast<unsigned char>(s[i]), false);
  luaL_putchar(b, '"');
}

// ---------------------------------------------------------------------------
// [SECTION] Binary output
// ---------------------------------------------------------------------------

void AddLittleEndian(luaL_Buffer *b, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; i++) luaL_putchar(b, static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Option b: the letter after it picks the binary form of the number.
void AddBinary(luaL_Buffer *b, char kind, lua_Number x) {
  switch (kind) {
    case 'b':
      AddLittleEndian(b, static_cast<uint32_t>(LuaNumberToInt(x)), 1);
      break;
    case 'w':
      AddLittleEndian(b, static_cast<uint32_t>(LuaNumberToInt(x)), 2);
      break;
    case 'd':
      AddLittleEndian(b, LuaNumberToUInt32(x), 4);
      break;
    case 'f': {
      float f = static_cast<float>(x);
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      AddLittleEndian(b, bits, 4);
      break;
    }
    case 'F': {
      uint64_t bits;
      std::memcpy(&bits, &x, sizeof bits);
      AddLittleEndian(b, bits, 8);
      break;
    }
    default:
      break;  // an unknown letter writes nothing
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] format
// ---------------------------------------------------------------------------

namespace strlib {

int Format(lua_State *L) {
  int arg = 1;
  size_t sfl;
  const char *strfrmt = luaL_checklstring(L, arg, &sfl);
  const char *strfrmt_end = strfrmt + sfl;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  while (strfrmt < strfrmt_end) {
    if (*strfrmt != '%') {
      luaL_putchar(&b, *strfrmt++);
      continue;
    }
    if (*++strfrmt == '%') {
      luaL_putchar(&b, *strfrmt++);
      continue;
    }
    char form[kMaxFormat + 1];  // an item of kMaxFormat characters and its terminator
    char buff[kMaxItem];
    bool hasprecision = false;
    if (std::isdigit(static_cast<unsigned char>(*strfrmt)) && *(strfrmt + 1) == '$')
      return luaL_error(L, "obsolete option (d$) to `format'");
    arg++;
    strfrmt = ScanFormat(L, strfrmt, form, &hasprecision);
    switch (*strfrmt++) {
      case 'c':
      case 'd':
      case 'i':
        AddFormatted(&b, buff, std::snprintf(buff, sizeof buff, form, luaL_checkint(L, arg)));
        break;
      case 'o':
      case 'u':
      case 'x':
      case 'X':
        AddFormatted(&b, buff,
                     std::snprintf(buff, sizeof buff, form, LuaNumberToUInt32(luaL_checknumber(L, arg))));
        break;
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G':
        AddFormatted(&b, buff, std::snprintf(buff, sizeof buff, form, luaL_checknumber(L, arg)));
        break;
      case 'q':
        AddQuoted(L, &b, arg);
        break;
      case 'Q':
        AddQuotedEscaped(L, &b, arg);
        break;
      case 's': {
        size_t l;
        const char *s = luaL_checklstring(L, arg, &l);
        if (!hasprecision && l >= 100) {
          // Too long to format and nothing to cut: keep the string whole.
          lua_pushvalue(L, arg);
          luaL_addvalue(&b);
        } else {
          AddFormatted(&b, buff, std::snprintf(buff, sizeof buff, form, s));
        }
        break;
      }
      case 'B': {
        int t = lua_type(L, arg);
        if (t != LUA_TBOOLEAN && t != LUA_TNIL) luaL_typerror(L, arg, "boolean");
        luaL_addstring(&b, lua_toboolean(L, arg) ? "true" : "false");
        break;
      }
      case 'b': {
        lua_Number x = luaL_checknumber(L, arg);
        char kind = 0;
        if (strfrmt < strfrmt_end) kind = *strfrmt++;
        AddBinary(&b, kind, x);
        break;
      }
      default:
        return luaL_error(L, "invalid option to `format'");
    }
  }
  luaL_pushresult(&b);
  return 1;
}

}  // namespace strlib
