// Generic helpers on values: equality, number parsing, message formatting
// and chunk names.
#include "engine/script/lua/lobject.h"

#include <ctype.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lstate.h"
#include "engine/script/lua/lstring.h"
#include "engine/script/lua/lvm.h"

// Compares, converts and describes script values for the rest of the interpreter. The number
// parsers return 1 and write *result only when the whole text converts, allowing trailing blanks;
// otherwise they return 0 and leave it untouched. The message formatter works on the Lua stack and
// leaves its finished string on top, while luaO_chunkid writes into a buffer of the caller's.
const TObject luaO_nilobject = {{NULL}, LUA_TNIL};

// Packs x into a small code, three low bits times a power of two, rounding up so that the code
// never stands for less than x. 17 becomes 9, then 5 with m = 2, giving 21, which stands for 5 * 4
// = 20.
int luaO_int2fb(unsigned int x) {
  int m = 0;
  while (x >= (1 << 3)) {
    x = (x + 1) >> 1;
    m++;
  }
  return (m << 3) | cast(int, x);
}

// Rounds down, and gives -1 for 0: 10 is shifted through 5, 2 and 1, so the result is 3.
int luaO_log2(unsigned int x) {
  int l = -1;
  while (x) {
    l++;
    x >>= 1;
  }
  return l;
}

// Converts nothing, so a number never equals a string. NaN differs from itself, and collectable
// values are equal only when they are the same object.
int luaO_rawequalObj(const TObject *t1, const TObject *t2) {
  if (ttype(t1) != ttype(t2)) return 0;
  switch (ttype(t1)) {
    case LUA_TNIL:
      return 1;
    case LUA_TNUMBER:
      return nvalue(t1) == nvalue(t2);
    case LUA_TBOOLEAN:
      return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA:
      return pvalue(t1) == pvalue(t2);
    default:
      return gcvalue(t1) == gcvalue(t2);
  }
}

// The C strtod rule restricted to decimal forms: the C library here would
// also read hexadecimal numbers and the words inf and nan, which scripts
// never could.
int luaO_str2d(const char *s, lua_Number *result) {
  const char *p = s;
  while (isspace(cast(unsigned char, *p))) p++;
  if (*p == '+' || *p == '-') p++;
  // Demanding a digit, or a point and a digit, keeps inf and nan away from strtod.
  if (!(isdigit(cast(unsigned char, *p)) || (*p == '.' && isdigit(cast(unsigned char, p[1])))))
    return 0;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // Reads as 0 followed by junk, as the decimal-only conversion did.
    return 0;
  }
  char *endptr;
  lua_Number res = strtod(s, &endptr);
  if (endptr == s) return 0;
  while (isspace(cast(unsigned char, *endptr))) endptr++;
  if (*endptr != '\0') return 0;
  *result = res;
  return 1;
}

static int hexdigit(unsigned c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes a length, not a terminator, and accepts no leading blanks. The 0x form takes no sign and
// reads a p exponent only after a point: 0x1.8p1 is 1.5 * 2 = 3.
int luaO_wstr2d(const lua_WChar *s, size_t len, lua_Number *result) {
  size_t i = 0;
  lua_Number v = 0;
  if (len >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    i = 2;
    int d;
    while (i < len && (d = hexdigit(s[i])) >= 0) {
      v = v * 16 + d;
      i++;
    }
    if (i < len && s[i] == '.') {
      i++;
      lua_Number place = 1.0 / 16;
      while (i < len && (d = hexdigit(s[i])) >= 0) {
        v += d * place;
        place /= 16;
        i++;
      }
      if (i < len && (s[i] == 'p' || s[i] == 'P')) {
        i++;
        int neg = 0;
        if (i < len && (s[i] == '+' || s[i] == '-')) neg = (s[i++] == '-');
        int e = 0;
        while (i < len && s[i] >= '0' && s[i] <= '9') {
          // Further digits are consumed but ignored once e reaches 100000, so a long exponent
          // cannot overflow the int.
          if (e < 100000) e = e * 10 + (s[i] - '0');
          i++;
        }
        v = neg ? ldexp(v, -e) : ldexp(v, e);
      }
    }
  } else {
    int neg = 0;
    if (i < len && (s[i] == '+' || s[i] == '-')) neg = (s[i++] == '-');
    size_t start = i;
    while (i < len && s[i] >= '0' && s[i] <= '9') v = v * 10 + (s[i++] - '0');
    if (i < len && s[i] == '.') {
      i++;
      lua_Number place = 0.1;
      while (i < len && s[i] >= '0' && s[i] <= '9') {
        v += (s[i++] - '0') * place;
        place /= 10;
      }
    }
    if (i == start) return 0;  // a sign alone converts nothing
    if (i < len && (s[i] == 'e' || s[i] == 'E')) {
      i++;
      int eneg = 0;
      if (i < len && (s[i] == '+' || s[i] == '-')) eneg = (s[i++] == '-');
      int e = 0;
      while (i < len && s[i] >= '0' && s[i] <= '9') {
        if (e < 100000) e = e * 10 + (s[i] - '0');
        i++;
      }
      v = eneg ? v / pow(10.0, e) : v * pow(10.0, e);
    }
    if (neg) v = -v;
  }
  if (i == 0) return 0;
  while (i < len && s[i] < 256 && isspace(s[i])) i++;
  if (i != len) return 0;
  *result = v;
  return 1;
}

static void pushstr(lua_State *L, const char *str) {
  setsvalue2s(L->top, luaS_new(L, str));
  incr_top(L);
}

// Formats %d, %c, %f, %p, %s and %%.
const char *luaO_pushvfstring(lua_State *L, const char *fmt, va_list argp) {
  // n is one less than the number of pieces on the stack once the tail is pushed. "%s:%d" starts
  // with an empty string, adds two pieces per directive for n = 5, and the tail makes 6.
  // luaV_concat joins them into the lowest slot, and dropping n slots leaves just the result.
  int n = 1;
  pushstr(L, "");
  for (;;) {
    const char *e = strchr(fmt, '%');
    if (e == NULL) break;
    setsvalue2s(L->top, luaS_newlstr(L, fmt, e - fmt));
    incr_top(L);
    switch (*(e + 1)) {
      case 's': {
        const char *s = va_arg(argp, char *);
        pushstr(L, s ? s : "(null)");
        break;
      }
      case 'c': {
        char buff[2];
        buff[0] = cast(char, va_arg(argp, int));
        buff[1] = '\0';
        pushstr(L, buff);
        break;
      }
      case 'd':
        setnvalue(L->top, cast(lua_Number, va_arg(argp, int)));
        incr_top(L);
        break;
      case 'f':
        setnvalue(L->top, cast(lua_Number, va_arg(argp, double)));
        incr_top(L);
        break;
      case 'p': {
        char buff[4 * sizeof(void *) + 8];
        snprintf(buff, sizeof(buff), "%p", va_arg(argp, void *));
        pushstr(L, buff);
        break;
      }
      case '%':
        pushstr(L, "%");
        break;
      default: {
        char buff[3] = {'%', *(e + 1), '\0'};
        pushstr(L, buff);
        // A lone % ends the format, so fmt stops on the terminator; the usual e + 2 would step
        // past it.
        if (*(e + 1) == '\0') {
          n += 2;
          fmt = e + 1;
          goto done;
        }
      }
    }
    n += 2;
    fmt = e + 2;
  }
done:
  pushstr(L, fmt);
  luaV_concat(L, n + 1, L->top - L->base - 1);
  L->top -= n;
  return svalue(L->top - 1);
}

const char *luaO_pushfstring(lua_State *L, const char *fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  const char *msg = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return msg;
}

// A source starting with = is copied without that mark, one with @ keeps the end of its name, and
// other text shows its first line.
void luaO_chunkid(char *out, const char *source, int bufflen) {
  if (*source == '=') {
    strncpy(out, source + 1, bufflen);
    out[bufflen - 1] = '\0';
  } else {
    if (*source == '@') {
      source++;
      // Reserves space for the dots and the terminator. With 80 bytes, 72 remain, so a
      // 100-character name loses its first 28.
      bufflen -= sizeof(" `...' ");
      int l = cast(int, strlen(source));
      out[0] = '\0';
      if (l > bufflen) {
        source += (l - bufflen);
        strcat(out, "...");
      }
      strcat(out, source);
    } else {
      int len = cast(int, strcspn(source, "\n"));
      bufflen -= sizeof(" [string \"...\"] ");
      if (len > bufflen) len = bufflen;
      strcpy(out, "[string \"");
      // Dots appear when the line was cut or when more lines follow it.
      if (source[len] != '\0') {
        strncat(out, source, len);
        strcat(out, "...");
      } else {
        strcat(out, source);
      }
      strcat(out, "\"]");
    }
  }
}
