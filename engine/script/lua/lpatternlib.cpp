// Pattern matching of the string library: find, gfind and gsub.
//
// The matcher is a backtracking recursive descent over the pattern, as the
// language defines it. Recursion happens only at captures and repetitions;
// its depth is bounded so that no pattern can exhaust the native stack
// (the error is "pattern too complex").
//
// [SECTION] Match state
// [SECTION] Character classes
// [SECTION] Matcher
// [SECTION] Captures
// [SECTION] find, gfind, gsub

#include <cctype>
#include <climits>
#include <cstring>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lstrlib.h"

namespace {

// ---------------------------------------------------------------------------
// [SECTION] Match state
// ---------------------------------------------------------------------------

constexpr int kMaxCaptures = 32;
constexpr long long kCapUnfinished = -1;
constexpr long long kCapPosition = -2;
// Nesting of the matcher's recursive calls; each level is a small native
// frame, so this stays far below any thread's stack.
constexpr int kMaxMatchDepth = 200;
constexpr char kEscape = '%';
constexpr char kSpecials[] = "^$*+?.([%-";

struct MatchState {
  const char *src_init;  // start of the subject
  const char *src_end;   // end of the subject
  lua_State *L;
  int level;  // number of captures (finished or not)
  int depth;  // current nesting of Match
  struct {
    const char *init;
    long long len;
  } capture[kMaxCaptures];
};

void ResetMatch(MatchState *ms) {
  ms->level = 0;
  ms->depth = 0;
}

unsigned char Byte(const char *p) { return static_cast<unsigned char>(*p); }

// ---------------------------------------------------------------------------
// [SECTION] Character classes
// ---------------------------------------------------------------------------

int CheckCapture(MatchState *ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished)
    return luaL_error(ms->L, "invalid capture index");
  return l;
}

int CaptureToClose(MatchState *ms) {
  int level = ms->level;
  for (level--; level >= 0; level--)
    if (ms->capture[level].len == kCapUnfinished) return level;
  return luaL_error(ms->L, "invalid pattern capture");
}

// The end of the single-character class starting at p.
const char *ClassEnd(MatchState *ms, const char *p) {
  switch (*p++) {
    case kEscape:
      if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with `%%')");
      return p + 1;
    case '[':
      if (*p == '^') p++;
      do {  // look for the closing ']'
        if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing `]')");
        if (*(p++) == kEscape && *p != '\0') p++;  // skip escapes such as %]
      } while (*p != ']');
      return p + 1;
    default:
      return p;
  }
}

bool MatchClass(int c, int cl) {
  bool res;
  switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = (c == 0); break;
    default: return cl == c;
  }
  if (std::isupper(cl)) res = !res;
  return res;
}

// p points at '[' and ec at the closing ']'.
bool MatchBracketClass(int c, const char *p, const char *ec) {
  bool sig = true;
  if (*(p + 1) == '^') {
    sig = false;
    p++;
  }
  while (++p < ec) {
    if (*p == kEscape) {
      p++;
      if (MatchClass(c, Byte(p))) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      p += 2;
      if (Byte(p - 2) <= c && c <= Byte(p)) return sig;
    } else if (Byte(p) == c) {
      return sig;
    }
  }
  return !sig;
}

bool SingleMatch(int c, const char *p, const char *ep) {
  switch (*p) {
    case '.': return true;
    case kEscape: return MatchClass(c, Byte(p + 1));
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return Byte(p) == c;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Matcher
// ---------------------------------------------------------------------------

const char *Match(MatchState *ms, const char *s, const char *p);

// Counts one level of the matcher's recursion for the lifetime of a call.
class DepthGuard {
 public:
  explicit DepthGuard(MatchState *ms) : ms_(ms) {
    if (++ms_->depth > kMaxMatchDepth) {
      ms_->depth--;
      luaL_error(ms_->L, "pattern too complex");
    }
  }
  ~DepthGuard() { ms_->depth--; }
  DepthGuard(const DepthGuard &) = delete;
  DepthGuard &operator=(const DepthGuard &) = delete;

 private:
  MatchState *ms_;
};

const char *MatchBalance(MatchState *ms, const char *s, const char *p) {
  if (*p == '\0' || *(p + 1) == '\0') luaL_error(ms->L, "unbalanced pattern");
  if (s >= ms->src_end || *s != *p) return nullptr;
  int b = *p;
  int e = *(p + 1);
  int cont = 1;
  while (++s < ms->src_end) {
    if (*s == e) {
      if (--cont == 0) return s + 1;
    } else if (*s == b) {
      cont++;
    }
  }
  return nullptr;  // the subject ends out of balance
}

const char *MaxExpand(MatchState *ms, const char *s, const char *p, const char *ep) {
  long long i = 0;  // the longest run of the item
  while (s + i < ms->src_end && SingleMatch(Byte(s + i), p, ep)) i++;
  while (i >= 0) {  // try the rest with fewer repetitions each time
    const char *res = Match(ms, s + i, ep + 1);
    if (res) return res;
    i--;
  }
  return nullptr;
}

const char *MinExpand(MatchState *ms, const char *s, const char *p, const char *ep) {
  for (;;) {
    const char *res = Match(ms, s, ep + 1);
    if (res != nullptr) return res;
    if (s < ms->src_end && SingleMatch(Byte(s), p, ep)) {
      s++;
    } else {
      return nullptr;
    }
  }
}

const char *StartCapture(MatchState *ms, const char *s, const char *p, long long what) {
  int level = ms->level;
  if (level >= kMaxCaptures) luaL_error(ms->L, "too many captures");
  ms->capture[level].init = s;
  ms->capture[level].len = what;
  ms->level = level + 1;
  const char *res = Match(ms, s, p);
  if (res == nullptr) ms->level--;  // undo the capture
  return res;
}

const char *EndCapture(MatchState *ms, const char *s, const char *p) {
  int l = CaptureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char *res = Match(ms, s, p);
  if (res == nullptr) ms->capture[l].len = kCapUnfinished;
  return res;
}

const char *MatchCapture(MatchState *ms, const char *s, int l) {
  l = CheckCapture(ms, l);
  size_t len = static_cast<size_t>(ms->capture[l].len);
  if (static_cast<size_t>(ms->src_end - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0)
    return s + len;
  return nullptr;
}

const char *Match(MatchState *ms, const char *s, const char *p) {
  DepthGuard guard(ms);
  for (;;) {  // single items loop here instead of recursing
    switch (*p) {
      case '(':
        if (*(p + 1) == ')') return StartCapture(ms, s, p + 2, kCapPosition);
        return StartCapture(ms, s, p + 1, kCapUnfinished);
      case ')':
        return EndCapture(ms, s, p + 1);
      case '\0':
        return s;  // end of pattern: success
      case '$':
        if (*(p + 1) == '\0') return (s == ms->src_end) ? s : nullptr;
        break;  // a '$' elsewhere is an ordinary item
      case kEscape:
        if (*(p + 1) == 'b') {
          s = MatchBalance(ms, s, p + 2);
          if (s == nullptr) return nullptr;
          p += 4;
          continue;
        }
        if (std::isdigit(Byte(p + 1))) {  // back reference %1 .. %9
          s = MatchCapture(ms, s, Byte(p + 1));
          if (s == nullptr) return nullptr;
          p += 2;
          continue;
        }
        break;
      default:
        break;
    }
    // A single-character item with an optional repetition suffix.
    const char *ep = ClassEnd(ms, p);
    bool m = s < ms->src_end && SingleMatch(Byte(s), p, ep);
    switch (*ep) {
      case '?': {
        if (m) {
          const char *res = Match(ms, s + 1, ep + 1);
          if (res != nullptr) return res;
        }
        p = ep + 1;
        continue;
      }
      case '*':
        return MaxExpand(ms, s, p, ep);
      case '+':
        return m ? MaxExpand(ms, s + 1, p, ep) : nullptr;
      case '-':
        return MinExpand(ms, s, p, ep);
      default:
        if (!m) return nullptr;
        s++;
        p = ep;
        continue;
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Captures
// ---------------------------------------------------------------------------

void PushOneCapture(MatchState *ms, int i) {
  long long l = ms->capture[i].len;
  if (l == kCapUnfinished) luaL_error(ms->L, "unfinished capture");
  if (l == kCapPosition) {
    lua_pushnumber(ms->L, static_cast<lua_Number>(ms->capture[i].init - ms->src_init + 1));
  } else {
    lua_pushlstring(ms->L, ms->capture[i].init, static_cast<size_t>(l));
  }
}

// Pushes the captures, or the whole match [s, e) when there are none.
int PushCaptures(MatchState *ms, const char *s, const char *e) {
  luaL_checkstack(ms->L, ms->level, "too many captures");
  if (ms->level == 0 && s) {
    lua_pushlstring(ms->L, s, e - s);
    return 1;
  }
  for (int i = 0; i < ms->level; i++) PushOneCapture(ms, i);
  return ms->level;
}

// ---------------------------------------------------------------------------
// [SECTION] find, gfind, gsub
// ---------------------------------------------------------------------------

const char *FindBytes(const char *s1, size_t l1, const char *s2, size_t l2) {
  if (l2 == 0) return s1;  // the empty string is everywhere
  if (l2 > l1) return nullptr;
  const char *init;
  l2--;  // the first byte is found with memchr
  l1 = l1 - l2;
  while (l1 > 0 && (init = static_cast<const char *>(std::memchr(s1, *s2, l1))) != nullptr) {
    init++;
    if (std::memcmp(init, s2 + 1, l2) == 0) return init - 1;
    l1 -= init - s1;
    s1 = init;
  }
  return nullptr;
}

long long RelativePosition(long long pos, size_t len) {
  return pos >= 0 ? pos : static_cast<long long>(len) + pos + 1;
}

void InitMatch(MatchState *ms, lua_State *L, const char *s, size_t ls) {
  ms->L = L;
  ms->src_init = s;
  ms->src_end = s + ls;
  ResetMatch(ms);
}

int GFindNext(lua_State *L) {
  const char *s = lua_tostring(L, lua_upvalueindex(1));
  size_t ls = lua_strlen(L, lua_upvalueindex(1));
  const char *p = lua_tostring(L, lua_upvalueindex(2));
  MatchState ms;
  InitMatch(&ms, L, s, ls);
  size_t start = static_cast<size_t>(lua_tonumber(L, lua_upvalueindex(3)));
  if (start > ls + 1) return 0;
  for (const char *src = s + start; src <= ms.src_end; src++) {
    ResetMatch(&ms);
    const char *e = Match(&ms, src, p);
    if (e != nullptr) {
      long long newstart = e - s;
      if (e == src) newstart++;  // an empty match moves on at least one byte
      lua_pushnumber(L, static_cast<lua_Number>(newstart));
      lua_replace(L, lua_upvalueindex(3));
      return PushCaptures(&ms, src, e);
    }
  }
  return 0;
}

// Appends the replacement of one match to b.
void AddReplacement(MatchState *ms, luaL_Buffer *b, const char *s, const char *e) {
  lua_State *L = ms->L;
  if (lua_type(L, 3) == LUA_TSTRING || lua_type(L, 3) == LUA_TNUMBER) {
    const char *news = lua_tostring(L, 3);
    size_t l = lua_strlen(L, 3);
    for (size_t i = 0; i < l; i++) {
      if (news[i] != kEscape) {
        luaL_putchar(b, news[i]);
        continue;
      }
      i++;  // skip the escape; at the end this reads the terminating zero
      if (!std::isdigit(static_cast<unsigned char>(news[i]))) {
        luaL_putchar(b, news[i]);
      } else {
        int level = CheckCapture(ms, news[i]);
        PushOneCapture(ms, level);
        luaL_addvalue(b);
      }
    }
    return;
  }
  lua_pushvalue(L, 3);  // a function
  int n = PushCaptures(ms, s, e);
  lua_call(L, n, 1);
  if (lua_isstring(L, -1)) {
    luaL_addvalue(b);  // a wide result cannot join narrow text: an error there
  } else {
    lua_pop(L, 1);  // not text: the match is replaced by nothing
  }
}

}  // namespace

namespace strlib {

int Find(lua_State *L) {
  size_t l1, l2;
  const char *s = luaL_checklstring(L, 1, &l1);
  const char *p = luaL_checklstring(L, 2, &l2);
  long long init = RelativePosition(luaL_optlong(L, 3, 1), l1) - 1;
  luaL_argcheck(L, 0 <= init && static_cast<size_t>(init) <= l1, 3, "out of range");
  if (lua_toboolean(L, 4) || std::strpbrk(p, kSpecials) == nullptr) {  // plain search
    const char *s2 = FindBytes(s + init, l1 - init, p, l2);
    if (s2) {
      lua_pushnumber(L, static_cast<lua_Number>(s2 - s + 1));
      lua_pushnumber(L, static_cast<lua_Number>(s2 - s + l2));
      return 2;
    }
  } else {
    MatchState ms;
    bool anchor = (*p == '^');
    if (anchor) p++;
    const char *s1 = s + init;
    InitMatch(&ms, L, s, l1);
    do {
      ResetMatch(&ms);
      const char *res = Match(&ms, s1, p);
      if (res != nullptr) {
        lua_pushnumber(L, static_cast<lua_Number>(s1 - s + 1));
        lua_pushnumber(L, static_cast<lua_Number>(res - s));
        return PushCaptures(&ms, nullptr, nullptr) + 2;
      }
    } while (s1++ < ms.src_end && !anchor);
  }
  lua_pushnil(L);
  return 1;
}

int GFind(lua_State *L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  lua_settop(L, 2);
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, GFindNext, 3);
  return 1;
}

int GSub(lua_State *L) {
  size_t srcl;
  const char *src = luaL_checklstring(L, 1, &srcl);
  const char *p = luaL_checkstring(L, 2);
  lua_Number all = static_cast<lua_Number>(srcl) + 1;  // enough for every match
  int max_s = luaL_optint(L, 4, all < INT_MAX ? all : INT_MAX);
  bool anchor = (*p == '^');
  if (anchor) p++;
  int repl_type = lua_type(L, 3);
  if (repl_type == LUA_TWSTRING) luaL_typerror(L, 3, "string");
  luaL_argcheck(L, repl_type == LUA_TSTRING || repl_type == LUA_TNUMBER || repl_type == LUA_TFUNCTION,
                3, "string or function expected");
  MatchState ms;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  InitMatch(&ms, L, src, srcl);
  int n = 0;
  while (n < max_s) {
    ResetMatch(&ms);
    const char *e = Match(&ms, src, p);
    if (e) {
      n++;
      AddReplacement(&ms, &b, src, e);
    }
    if (e && e > src) {  // a non-empty match: go past it
      src = e;
    } else if (src < ms.src_end) {
      luaL_putchar(&b, *src++);
    } else {
      break;
    }
    if (anchor) break;
  }
  luaL_addlstring(&b, src, ms.src_end - src);
  luaL_pushresult(&b);
  lua_pushnumber(L, static_cast<lua_Number>(n));
  return 2;
}

}  // namespace strlib
