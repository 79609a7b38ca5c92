// The lexer. A text starting with the bytes FF FE is read as UTF-16
// little-endian, one character per two bytes; otherwise each byte is a
// character. Names, numbers and narrow strings keep the low byte of each
// character; wide literals (L"...") keep whole 16-bit units.
#include "engine/script/lua/llex.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "engine/script/lua/ldo.h"
#include "engine/script/lua/lmem.h"
#include "engine/script/lua/lparser.h"
#include "engine/script/lua/lstate.h"
#include "engine/script/lua/lstring.h"

// Turns script text into tokens. luaX_init must have marked the reserved words first;
// luaX_setinput then chooses the character width and loads the first character, and each luaX_lex
// call returns one token. ls->current holds the next unread character: a reader leaves it on the
// first character after its token. Token text gathers in the shared ls->buff, which later tokens
// overwrite, and errors leave by luaD_throw. This table is indexed by token - FIRST_RESERVED, so
// its order must match enum RESERVED.
static const char *const token2string[] = {
    "and",    "break", "continue", "do",    "else",     "elseif", "end",    "false",    "for",  "function",
    "if",     "in",    "local",    "nil",   "not",      "or",     "repeat", "return",   "then", "true",
    "until",  "while", "<name>",   "..",    "...",      "==",     ">=",     "<=",       "~=",   "<number>",
    "<string>", "<wstring>", "<<", ">>", "<eof>"};

// Stores each word's index plus one, so that 0 can mean an ordinary name. luaX_lex reverses this:
// "break" has index 1 and mark 2, and 2 - 1 + 257 is TK_BREAK. The strings are fixed because a
// word collected and created again would lose its mark.
void luaX_init(lua_State *L) {
  for (int i = 0; i < NUM_RESERVED; i++) {
    TString *ts = luaS_new(L, token2string[i]);
    luaS_fix(ts);
    ts->tsv.reserved = cast(lu_byte, i + 1);
  }
}

#define MAXSRC 80

void luaX_checklimit(LexState *ls, int val, int limit, const char *msg) {
  if (val > limit) {
    msg = luaO_pushfstring(ls->L, "too many %s (limit=%d)", msg, limit);
    luaX_syntaxerror(ls, msg);
  }
}

// Builds the message on the Lua stack, then throws, so nothing after a call runs. luaO_chunkid
// keeps the source name within MAXSRC bytes.
void luaX_errorline(LexState *ls, const char *s, const char *token, int line) {
  char buff[MAXSRC];
  luaO_chunkid(buff, getstr(ls->source), MAXSRC);
  luaO_pushfstring(ls->L, "%s:%d: %s near `%s'", buff, line, s, token);
  luaD_throw(ls->L, LUA_ERRSYNTAX);
}

[[noreturn]] static void luaX_error(LexState *ls, const char *s, const char *token) {
  luaX_errorline(ls, s, token, ls->linenumber);
}

// The current token text (zero-terminated copy in the buffer).
static const char *buffertext(LexState *ls, size_t l) {
  char *b = luaZ_openspace(ls->L, ls->buff, l + 1);
  b[l] = '\0';
  return b;
}

void luaX_syntaxerror(LexState *ls, const char *msg) {
  const char *lasttoken;
  // Names are quoted from their string object and literals from the text buffer; the rest go
  // through luaX_token2str, since symbols such as == never enter the buffer.
  switch (ls->t.token) {
    case TK_NAME:
      lasttoken = getstr(ls->t.seminfo.ts);
      break;
    case TK_STRING:
    case TK_WSTRING:
    case TK_NUMBER:
      lasttoken = luaZ_buffer(ls->buff);
      break;
    default:
      lasttoken = luaX_token2str(ls, ls->t.token);
      break;
  }
  luaX_error(ls, msg, lasttoken);
}

const char *luaX_token2str(LexState *ls, int token) {
  if (token < FIRST_RESERVED) return luaO_pushfstring(ls->L, "%c", token);
  return token2string[token - FIRST_RESERVED];
}

[[noreturn]] static void luaX_lexerror(LexState *ls, const char *s, int token, size_t l) {
  if (token == TK_EOS)
    luaX_error(ls, s, luaX_token2str(ls, token));
  else
    luaX_error(ls, s, buffertext(ls, l));
}

// ---------------------------------------------------------------------------
// Reading characters
// ---------------------------------------------------------------------------

static inline void next(LexState *ls) {
  // A byte read ahead by luaX_setinput is delivered first. -2 means none is waiting; it differs
  // from EOZ so that a text ending right after a lone FF byte still reports its end.
  if (ls->pending != -2) {
    ls->current = ls->pending;
    ls->pending = -2;
    return;
  }
  int c = zgetc(ls->z);
  if (ls->z->utf16 && c != EOZ) {
    int hi = zgetc(ls->z);
    // The low byte comes first: 41 then 04 gives 0x0441. A last byte without a partner reads as
    // the end of the text.
    c = (hi == EOZ) ? EOZ : (c | (hi << 8));
  }
  ls->current = c;
}

// Call this only with current on a newline. Readers that cross a line end must come through here,
// or later messages would carry the wrong line.
static void inclinenumber(LexState *ls) {
  next(ls);  // skip '\n'
  ++ls->linenumber;
  luaX_checklimit(ls, ls->linenumber, MAX_INT, "lines in a chunk");
}

void luaX_setinput(lua_State *L, LexState *LS, ZIO *z, TString *source) {
  LS->L = L;
  LS->lookahead.token = TK_EOS;
  LS->z = z;
  LS->fs = NULL;
  LS->linenumber = 1;
  LS->lastline = 1;
  LS->source = source;
  LS->nestlevel = 0;
  LS->pending = -2;
  z->utf16 = 0;
  int c = zgetc(z);
  if (c == 0xFF) {
    int c2 = zgetc(z);
    if (c2 == 0xFE) {
      z->utf16 = 1;
      next(LS);
    } else {
      LS->current = c;
      LS->pending = c2;
    }
  } else {
    LS->current = c;
  }
  // The newline itself stays in current, so luaX_lex counts it and the next line is numbered 2.
  if (LS->current == '#') {  // skip a first line starting with #
    while (LS->current != '\n' && LS->current != EOZ) next(LS);
  }
}

// ---------------------------------------------------------------------------
// Token text buffer
// ---------------------------------------------------------------------------

static inline void save(LexState *ls, int c, size_t &l) {
  // Keeps room for this character and one more, doubling from at least LUA_MINBUFFER. The length l
  // belongs to the caller, so each token starts over at 0 in the same memory. Growing may move the
  // buffer: fetch pointers into it after the last save.
  if (l + 2 > ls->buff->size) {
    size_t newsize = ls->buff->size * 2;
    if (newsize < LUA_MINBUFFER) newsize = LUA_MINBUFFER;
    if (newsize > MAX_BLOCK_SIZE / 2) luaX_lexerror(ls, "lexical element too long", 0, 0);
    luaZ_resizebuffer(ls->L, ls->buff, newsize);
  }
  ls->buff->buffer[l++] = cast(char, c);
}

#define save_and_next(ls, l) (save(ls, ls->current, l), next(ls))

// Wide literals keep their units in a separate growing array.
struct WideText {
  lua_WChar *units;
  size_t n;
  size_t size;
};

static void savewide(LexState *ls, WideText *w, int unit) {
  // Capacity goes 0, 32, 64, 128 and so on. size must change together with units, because it is
  // passed as the old size when the block is next resized or freed.
  if (w->n + 1 > w->size) {
    size_t newsize = w->size ? w->size * 2 : 32;
    if (newsize > MAX_BLOCK_SIZE / 4) luaX_lexerror(ls, "lexical element too long", 0, 0);
    luaM_reallocvector(ls->L, w->units, w->size, newsize, lua_WChar);
    w->size = newsize;
  }
  w->units[w->n++] = cast(lua_WChar, unit);
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

static inline bool isdig(int c) { return c >= '0' && c <= '9'; }

static int hexvalue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A nonzero comma means luaX_lex already consumed a leading point, which is saved here by hand.
// Hexadecimal values are computed on the spot; decimal text is gathered loosely and judged by
// luaO_str2d, so 1e is collected whole and then refused.
static void read_numeral(LexState *ls, int comma, SemInfo *seminfo) {
  size_t l = 0;
  int fraction = comma;
  if (comma) save(ls, '.', l);
  if (!comma && ls->current == '0') {
    save_and_next(ls, l);
    if (ls->current == 'x') {
      save_and_next(ls, l);
      // The position after x always counts; up to 8 positions in all.
      lu_int32 value = 0;
      int positions = 0;
      if (ls->current != EOZ) {
        int d = hexvalue(ls->current);
        if (d >= 0) value = d;
        if (ls->current == '\n') {
          inclinenumber(ls);
        } else {
          save_and_next(ls, l);
        }
        positions = 1;
      }
      while (positions < 8 && hexvalue(ls->current) >= 0) {
        // Eight positions of four bits fill the 32-bit value exactly. 0x1F goes from 1 to 1 * 16 +
        // 15 = 31; a ninth digit is left for the next token.
        value = value * 16 + hexvalue(ls->current);
        save_and_next(ls, l);
        positions++;
      }
      save(ls, '\0', l);
      seminfo->r = cast(lua_Number, value);
      return;
    }
  }
  while (isdig(ls->current)) save_and_next(ls, l);
  if (ls->current == '.') {
    fraction = 1;
    save_and_next(ls, l);
    if (ls->current == '.') {
      save_and_next(ls, l);
      save(ls, '\0', l);
      luaX_lexerror(ls, "ambiguous syntax (decimal point x string concatenation)", TK_NUMBER, l - 1);
    }
  }
  while (isdig(ls->current)) save_and_next(ls, l);
  if (ls->current == 'e' || ls->current == 'E') {
    fraction = 1;
    save_and_next(ls, l);
    if (ls->current == '+' || ls->current == '-') save_and_next(ls, l);
    while (isdig(ls->current)) save_and_next(ls, l);
  }
  save(ls, '\0', l);
  if (!luaO_str2d(luaZ_buffer(ls->buff), &seminfo->r))
    luaX_lexerror(ls, fraction ? "malformed number" : "malformed integer", TK_NUMBER, l - 1);
}

// ---------------------------------------------------------------------------
// Long strings and string literals
// ---------------------------------------------------------------------------

static void read_long_string(LexState *ls, SemInfo *seminfo) {
  // Enters with the first '[' consumed and current on the second. cont counts inner [[ pairs still
  // open, so [[a[[b]]c]] ends at the last ]]. A null seminfo means a comment, scanned the same way
  // but yielding no string.
  int cont = 0;
  size_t l = 0;
  save(ls, '[', l);
  save_and_next(ls, l);  // pass the second '['
  if (ls->current == '\n') inclinenumber(ls);  // the first newline is dropped
  for (;;) {
    switch (ls->current) {
      case EOZ:
        save(ls, '\0', l);
        luaX_lexerror(ls, (seminfo) ? "unfinished long string" : "unfinished long comment", TK_EOS, l);
      case '[':
        save_and_next(ls, l);
        if (ls->current == '[') {
          cont++;
          save_and_next(ls, l);
        }
        continue;
      case ']':
        save_and_next(ls, l);
        if (ls->current == ']') {
          if (cont == 0) goto endloop;
          cont--;
          save_and_next(ls, l);
        }
        continue;
      case '\n':
        save(ls, '\n', l);
        inclinenumber(ls);
        if (!seminfo) l = 0;  // comments keep no text
        continue;
      default:
        if (seminfo)
          save_and_next(ls, l);
        else
          next(ls);
    }
  }
endloop:
  save_and_next(ls, l);  // skip the second ']'
  save(ls, '\0', l);
  // l counts four brackets and the zero: for [[ab]] it is 7, and 7 - 5 leaves the 2 characters at
  // offset 2.
  if (seminfo) seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + 2, l - 5);
}

// Reads the literal after its opening quote; `wide' literals collect units.
static void read_string(LexState *ls, int del, SemInfo *seminfo, int wide) {
  // Enters with current on the opening quote, which is saved so that messages show it. Wide
  // literals fill the byte buffer too, but only for messages; their string is made from w.
  size_t l = 0;
  WideText w = {NULL, 0, 0};
  // Any error below leaves the unit array to be freed here first.
  struct Guard {
    LexState *ls;
    WideText *w;
    ~Guard() {
      if (w->units) luaM_freearray(ls->L, w->units, w->size, lua_WChar);
    }
  } guard{ls, &w};
  if (wide) save(ls, 'L', l);
  save_and_next(ls, l);
  while (ls->current != del) {
    int c;
    switch (ls->current) {
      case EOZ:
        save(ls, '\0', l);
        luaX_lexerror(ls, "unfinished string", TK_EOS, l);
      case '\n':
        save(ls, '\0', l);
        luaX_lexerror(ls, "unfinished string", TK_STRING, l - 1);
      case '\\':
        next(ls);  // the backslash itself is not kept
        switch (ls->current) {
          case 'a':
            c = '\a';
            break;
          case 'b':
            c = '\b';
            break;
          case 'f':
            c = '\f';
            break;
          case 'n':
            c = '\n';
            break;
          case 'r':
            c = '\r';
            break;
          case 't':
            c = '\t';
            break;
          case 'v':
            c = '\v';
            break;
          case '\n':
            inclinenumber(ls);
            save(ls, '\n', l);
            if (wide) savewide(ls, &w, '\n');
            continue;
          case EOZ:
            continue;  // reported as unfinished on the next round
          case 'x': {
            next(ls);
            int maxdigits = wide ? 4 : 2;
            // Without a hexadecimal digit after it, \x stands for a plain x. Otherwise up to 2
            // digits are taken, or 4 in a wide literal: \x41B is 0x41 followed by B in a narrow
            // string, but the single unit 0x41B in a wide one.
            if (hexvalue(ls->current) < 0) {
              c = 'x';
              save(ls, c, l);
              if (wide) savewide(ls, &w, c);
              continue;
            }
            c = 0;
            for (int i = 0; i < maxdigits && hexvalue(ls->current) >= 0; i++) {
              c = c * 16 + hexvalue(ls->current);
              next(ls);
            }
            save(ls, c & 0xFF, l);
            if (wide) savewide(ls, &w, c);
            continue;
          }
          default: {
            if (!isdig(ls->current)) {
              c = ls->current;
              break;
            }
            c = 0;
            int i = 0;
            // Takes one to three digits: \0651 is character 65 followed by 1, while \300 exceeds
            // 255 and is refused.
            do {
              c = 10 * c + (ls->current - '0');
              next(ls);
            } while (++i < 3 && isdig(ls->current));
            if (c > 255) {
              save(ls, '\0', l);
              luaX_lexerror(ls, "escape sequence too large", TK_STRING, l - 1);
            }
            save(ls, c, l);
            if (wide) savewide(ls, &w, c);
            continue;
          }
        }
        save(ls, c, l);
        if (wide) savewide(ls, &w, c);
        next(ls);
        continue;
      default:
        if (wide) savewide(ls, &w, ls->current);
        save_and_next(ls, l);
    }
  }
  save_and_next(ls, l);  // skip the delimiter
  save(ls, '\0', l);
  if (wide) {
    seminfo->ts = luaS_newlwstr(ls->L, w.units, w.n);
  } else {
    size_t skip = 1;
    // l covers both quotes and the zero: "abc" gives 6, and 6 - 2 - 1 leaves 3 characters.
    seminfo->ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff) + skip, l - 2 - skip);
  }
}

// Loops over blanks, newlines and comments until a token is complete. Characters are consumed as
// they are examined and cannot be put back, so each case decides from current alone. seminfo is
// set just for names, numbers and strings. EOZ is not consumed, so further calls at the end return
// TK_EOS again.
int luaX_lex(LexState *ls, SemInfo *seminfo) {
  for (;;) {
    switch (ls->current) {
      case '\n':
        inclinenumber(ls);
        continue;
      case '-':
        next(ls);
        if (ls->current != '-') return '-';
        next(ls);
        // The inner next passes the first '[' so that read_long_string starts on the second, as it
        // expects. A single '[' leads to an ordinary one-line comment.
        if (ls->current == '[' && (next(ls), ls->current == '[')) {
          read_long_string(ls, NULL);
        } else {
          while (ls->current != '\n' && ls->current != EOZ) next(ls);
        }
        continue;
      case '[':
        next(ls);
        if (ls->current != '[') return '[';
        read_long_string(ls, seminfo);
        return TK_STRING;
      case '=':
        next(ls);
        if (ls->current != '=') return '=';
        next(ls);
        return TK_EQ;
      case '<':
        next(ls);
        if (ls->current == '=') {
          next(ls);
          return TK_LE;
        }
        if (ls->current == '<') {
          next(ls);
          return TK_SHL;
        }
        return '<';
      case '>':
        next(ls);
        if (ls->current == '=') {
          next(ls);
          return TK_GE;
        }
        if (ls->current == '>') {
          next(ls);
          return TK_SHR;
        }
        return '>';
      case '~':
        next(ls);
        if (ls->current != '=') return '~';
        next(ls);
        return TK_NE;
      case '"':
      case '\'':
        read_string(ls, ls->current, seminfo, 0);
        return TK_STRING;
      case '.':
        next(ls);
        if (ls->current == '.') {
          next(ls);
          if (ls->current == '.') {
            next(ls);
            return TK_DOTS;
          }
          return TK_CONCAT;
        }
        if (!isdig(ls->current)) return '.';
        read_numeral(ls, 1, seminfo);
        return TK_NUMBER;
      case EOZ:
        return TK_EOS;
      default: {
        int c = ls->current;
        if (c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == ' ') {
          next(ls);
          continue;
        }
        if (isdig(c)) {
          read_numeral(ls, 0, seminfo);
          return TK_NUMBER;
        }
        // The range test comes first because isalpha is defined only for byte values and EOF, and
        // UTF-16 units can be larger.
        if (c < 128 && (isalpha(c) || c == '_')) {
          // Only the next character tells whether L opens a wide literal. If not, the L has
          // already left current and must be saved by hand. Single quotes do not count: L'a' is
          // the name L followed by a narrow string.
          if (c == 'L') {
            next(ls);
            if (ls->current == '"') {
              read_string(ls, '"', seminfo, 1);
              return TK_WSTRING;
            }
            size_t l = 0;
            save(ls, 'L', l);
            while (ls->current < 128 && (isalnum(ls->current) || ls->current == '_')) save_and_next(ls, l);
            save(ls, '\0', l);
            TString *ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff), l - 1);
            if (ts->tsv.reserved > 0) return ts->tsv.reserved - 1 + FIRST_RESERVED;
            seminfo->ts = ts;
            return TK_NAME;
          }
          size_t l = 0;
          while (ls->current >= 0 && ls->current < 128 && (isalnum(ls->current) || ls->current == '_'))
            save_and_next(ls, l);
          save(ls, '\0', l);
          TString *ts = luaS_newlstr(ls->L, luaZ_buffer(ls->buff), l - 1);
          if (ts->tsv.reserved > 0) return ts->tsv.reserved - 1 + FIRST_RESERVED;
          seminfo->ts = ts;
          return TK_NAME;
        }
        // Refusing 255 and above keeps character tokens below FIRST_RESERVED; otherwise unit 258
        // would pass for TK_BREAK. Values 128 to 254 are returned as they are.
        if (c >= 255) luaX_error(ls, "invalid wide char", luaO_pushfstring(ls->L, "char(%d)", c));
        if (c < 32 || c == 127) luaX_error(ls, "invalid control char", luaO_pushfstring(ls->L, "char(%d)", c));
        next(ls);
        return c;
      }
    }
  }
}
