// string.pack and string.unpack: values to binary strings and back, laid
// out by a format of one-letter codes with optional counts, a "w" prefix for
// wide text, byte-order switches and (pack only) padded fields "@N:F ... @".
//
// [SECTION] Format reading
// [SECTION] pack
// [SECTION] unpack

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lstrlib.h"

namespace {

// ---------------------------------------------------------------------------
// [SECTION] Format reading
// ---------------------------------------------------------------------------

// Counts above this gain nothing (every repetition needs an argument or
// input bytes) and would only overflow.
constexpr long long kMaxCount = 0x7FFFFFFF;

// Reads decimal digits at *f (advancing it); -1 when there are none.
long long ReadNumber(const char **f) {
  if (!std::isdigit(static_cast<unsigned char>(**f))) return -1;
  long long n = 0;
  while (std::isdigit(static_cast<unsigned char>(**f))) {
    n = n * 10 + (*(*f)++ - '0');
    if (n > kMaxCount) n = kMaxCount;
  }
  return n;
}

// The repetition count after a code: none or 0 means 1.
long long ReadCount(const char **f) {
  long long n = ReadNumber(f);
  return n <= 0 ? 1 : n;
}

int BadCode(lua_State *L, int c) {
  return luaL_argerror(L, 1, lua_pushfstring(L, "bad code `%c'", c));
}

// ---------------------------------------------------------------------------
// [SECTION] pack
// ---------------------------------------------------------------------------

// Collects the output in an auxiliary buffer (so every byte, padding
// included, is the interpreter's memory) and counts its length for fields.
class Packer {
 public:
  explicit Packer(lua_State *L) { luaL_buffinit(L, &buffer_); }

  void SetBigEndian(bool big) { big_endian_ = big; }

  void PutUnsigned(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; i++) {
      int shift = big_endian_ ? 8 * (bytes - 1 - i) : 8 * i;
      luaL_putchar(&buffer_, static_cast<char>((value >> shift) & 0xFF));
    }
    size_ += bytes;
  }
  void PutFloat(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutUnsigned(bits, 4);
  }
  void PutDouble(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    PutUnsigned(bits, 8);
  }
  void PutBytes(const char *s, size_t n) {
    luaL_addlstring(&buffer_, s, n);
    size_ += n;
  }
  void PutUnits(const lua_WChar *s, size_t n) {
    for (size_t i = 0; i < n; i++) PutUnsigned(s[i], 2);
  }
  void Pad(size_t length, char fill) {
    if (length > LUAL_BUFFERSIZE) {
      // One piece made at once: added a block at a time, a long padding
      // would be copied again at every merge of the buffer's pieces.
      lua_State *L = buffer_.L;
      char *block = static_cast<char *>(lua_newuserdata(L, length));
      std::memset(block, fill, length);
      lua_pushlstring(L, block, length);
      lua_remove(L, -2);
      luaL_addvalue(&buffer_);
      size_ += length;
      return;
    }
    char block[LUAL_BUFFERSIZE];
    std::memset(block, fill, length);
    PutBytes(block, length);
  }
  size_t size() const { return size_; }
  void PushResult() { luaL_pushresult(&buffer_); }

 private:
  luaL_Buffer buffer_;
  size_t size_ = 0;
  bool big_endian_ = false;
};

// Packs one value of a text code ('A', 'z', 'p', 'P', 'a') from argument arg.
void PackText(lua_State *L, Packer *out, int code, bool wide, int arg) {
  size_t n;
  const char *s = nullptr;
  const lua_WChar *ws = nullptr;
  if (wide) {
    ws = luaL_checklwstring(L, arg, &n);
  } else {
    s = luaL_checklstring(L, arg, &n);
  }
  switch (code) {
    case 'p': out->PutUnsigned(n & 0xFF, 1); break;
    case 'P': out->PutUnsigned(n & 0xFFFF, 2); break;
    case 'a': out->PutUnsigned(n & 0xFFFFFFFFu, 4); break;
    default: break;
  }
  if (wide) {
    out->PutUnits(ws, n);
  } else {
    out->PutBytes(s, n);
  }
  if (code == 'z') out->PutUnsigned(0, wide ? 2 : 1);
}

// ---------------------------------------------------------------------------
// [SECTION] unpack
// ---------------------------------------------------------------------------

class Unpacker {
 public:
  Unpacker(const char *data, size_t length, size_t pos) : data_(data), length_(length), pos_(pos) {}

  void SetBigEndian(bool big) { big_endian_ = big; }
  size_t pos() const { return pos_; }
  bool Fits(size_t bytes) const { return pos_ <= length_ && bytes <= length_ - pos_; }

  // Callers check Fits first.
  uint64_t GetUnsigned(int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; i++) {
      uint64_t byte = static_cast<unsigned char>(data_[pos_ + i]);
      int shift = big_endian_ ? 8 * (bytes - 1 - i) : 8 * i;
      value |= byte << shift;
    }
    pos_ += bytes;
    return value;
  }
  void Skip(size_t bytes) { pos_ += bytes; }
  const char *Take(size_t bytes) {
    const char *p = data_ + pos_;
    pos_ += bytes;
    return p;
  }
  // Reads n units (2n bytes; callers check Fits) into units.
  void TakeUnits(size_t n, std::basic_string<lua_WChar> *units) {
    units->resize(n);
    for (size_t i = 0; i < n; i++) (*units)[i] = static_cast<lua_WChar>(GetUnsigned(2));
  }
  size_t remaining() const { return pos_ <= length_ ? length_ - pos_ : 0; }
  const char *here() const { return data_ + pos_; }

 private:
  const char *data_;
  size_t length_;
  size_t pos_;
  bool big_endian_ = false;
};

void PushUnits(lua_State *L, const std::basic_string<lua_WChar> &units) {
  lua_pushlwstring(L, units.data(), units.size());
}

// Reads one text value; false (nothing consumed) when it does not fit.
bool UnpackText(lua_State *L, Unpacker *in, int code, bool wide, long long count) {
  const size_t unit = wide ? 2 : 1;
  std::basic_string<lua_WChar> units;
  size_t n = 0;
  switch (code) {
    case 'A':
      n = static_cast<size_t>(count);
      if (n > in->remaining() / unit) return false;
      break;
    case 'z': {
      // The terminator is always skipped, even where the data ends first.
      if (in->remaining() == 0) return false;
      if (wide) {
        bool terminated = false;
        while (in->Fits(2)) {
          lua_WChar c = static_cast<lua_WChar>(in->GetUnsigned(2));
          if (c == 0) {
            terminated = true;
            break;
          }
          units += c;
        }
        if (!terminated) in->Skip(2);
        PushUnits(L, units);
      } else {
        const char *start = in->here();
        size_t avail = in->remaining();
        const void *zero = std::memchr(start, 0, avail);
        size_t len = zero ? static_cast<size_t>(static_cast<const char *>(zero) - start) : avail;
        lua_pushlstring(L, start, len);
        in->Skip(len + 1);
      }
      return true;
    }
    case 'p':
    case 'P':
    case 'a': {
      int prefix = code == 'p' ? 1 : code == 'P' ? 2 : 4;
      if (!in->Fits(prefix)) return false;
      Unpacker probe = *in;
      n = static_cast<size_t>(probe.GetUnsigned(prefix));
      if (n > probe.remaining() / unit) return false;  // stop before the prefix
      in->GetUnsigned(prefix);
      break;
    }
    default:
      return false;
  }
  if (wide) {
    in->TakeUnits(n, &units);
    PushUnits(L, units);
  } else {
    lua_pushlstring(L, in->Take(n), n);
  }
  return true;
}

// Size in bytes of a numeric code's value, or 0 when c is not one.
int NumberSize(int c) {
  switch (c) {
    case 'b': case 'c': case 'B': return 1;
    case 'h': case 'H': return 2;
    case 'i': case 'l': case 'I': case 'L': case 'f': return 4;
    case 'd': case 'n': return 8;
    default: return 0;
  }
}

void PushNumberValue(lua_State *L, int c, uint64_t raw) {
  switch (c) {
    case 'b': lua_pushnumber(L, static_cast<lua_Number>(raw & 0xFF)); break;
    case 'c': lua_pushnumber(L, static_cast<lua_Number>(static_cast<int8_t>(raw & 0xFF))); break;
    case 'B': lua_pushboolean(L, raw != 0); break;
    case 'h': lua_pushnumber(L, static_cast<lua_Number>(static_cast<int16_t>(raw & 0xFFFF))); break;
    case 'H': lua_pushnumber(L, static_cast<lua_Number>(raw & 0xFFFF)); break;
    case 'i':
    case 'l': lua_pushnumber(L, static_cast<lua_Number>(static_cast<int32_t>(raw & 0xFFFFFFFFu))); break;
    case 'I':
    case 'L': lua_pushnumber(L, static_cast<lua_Number>(raw & 0xFFFFFFFFu)); break;
    case 'f': {
      uint32_t bits = static_cast<uint32_t>(raw);
      float f;
      std::memcpy(&f, &bits, sizeof f);
      lua_pushnumber(L, f);
      break;
    }
    default: {  // 'd', 'n'
      double d;
      std::memcpy(&d, &raw, sizeof d);
      lua_pushnumber(L, d);
      break;
    }
  }
}

// Byte-order codes and separators, which pack and unpack treat alike: they
// move no data. Returns whether c was one of them.
template <class Stream>
bool ApplyLayoutCode(int c, Stream *stream) {
  switch (c) {
    case '<':
    case '=':
      stream->SetBigEndian(false);
      return true;
    case '>':
      stream->SetBigEndian(true);
      return true;
    case ' ':
    case ',':
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace strlib {

int Pack(lua_State *L) {
  const char *f = luaL_checkstring(L, 1);
  int arg = 2;
  Packer out(L);
  bool field_open = false;
  size_t field_start = 0;
  size_t field_length = 0;
  char fill = 0;
  bool wide = false;
  while (*f) {
    int c = static_cast<unsigned char>(*f++);
    if (c == 'w') {
      wide = true;
      continue;
    }
    if (c == '@') {
      wide = false;
      if (field_open) {
        if (out.size() - field_start < field_length)
          out.Pad(field_length - (out.size() - field_start), fill);
        field_open = false;
        continue;  // digits after a closing '@' start the next entry
      }
      long long n = ReadNumber(&f);
      if (n < 0) continue;  // no digits: no field
      if (*f == ':') {
        const char *after = f + 1;
        long long fb = ReadNumber(&after);
        if (fb >= 0) {
          fill = static_cast<char>(fb % 256);
          f = after;
        }
      }
      field_open = true;
      field_start = out.size();
      field_length = static_cast<size_t>(n);
      continue;
    }
    long long count = ReadCount(&f);
    bool wide_text = wide;
    wide = false;
    if (ApplyLayoutCode(c, &out)) continue;
    for (long long k = 0; k < count; k++, arg++) {
      switch (c) {
        case 'b':
        case 'c':
          out.PutUnsigned(static_cast<uint32_t>(LuaNumberToInt(luaL_checknumber(L, arg))), 1);
          break;
        case 'h':
        case 'H':
          out.PutUnsigned(static_cast<uint32_t>(LuaNumberToInt(luaL_checknumber(L, arg))), 2);
          break;
        case 'i':
        case 'l':
          out.PutUnsigned(static_cast<uint32_t>(LuaNumberToInt(luaL_checknumber(L, arg))), 4);
          break;
        case 'I':
        case 'L':
          out.PutUnsigned(LuaNumberToUInt32(luaL_checknumber(L, arg)), 4);
          break;
        case 'f':
          out.PutFloat(static_cast<float>(luaL_checknumber(L, arg)));
          break;
        case 'd':
        case 'n':
          out.PutDouble(luaL_checknumber(L, arg));
          break;
        case 'B':
          if (!lua_isboolean(L, arg)) luaL_error(L, "expected a boolean");
          out.PutUnsigned(lua_toboolean(L, arg) ? 1 : 0, 1);
          break;
        case 'A':
        case 'z':
        case 'p':
        case 'P':
        case 'a':
          PackText(L, &out, c, wide_text, arg);
          break;
        default:
          return BadCode(L, c);
      }
    }
  }
  out.PushResult();
  return 1;
}

int Unpack(lua_State *L) {
  size_t len;
  const char *data = luaL_checklstring(L, 1, &len);
  const char *f = luaL_checkstring(L, 2);
  lua_Number init = luaL_optnumber(L, 3, 1);
  luaL_argcheck(L, init >= 1, 3, "out of range");
  int top = lua_gettop(L);
  if (init - 1 > static_cast<lua_Number>(len)) {  // starts past the end: nothing to read
    lua_pushnumber(L, init);
    return 1;
  }
  Unpacker in(data, len, static_cast<size_t>(init - 1));
  bool wide = false;
  bool stopped = false;
  while (*f && !stopped) {
    int c = static_cast<unsigned char>(*f++);
    if (c == 'w') {
      wide = true;
      continue;
    }
    long long count = ReadCount(&f);
    bool wide_text = wide;
    wide = false;
    if (ApplyLayoutCode(c, &in)) continue;
    if (c == 'A') {
      luaL_checkstack(L, 1, "too many results");
      if (!UnpackText(L, &in, c, wide_text, count)) stopped = true;
      continue;
    }
    int size = NumberSize(c);
    bool text = c == 'z' || c == 'p' || c == 'P' || c == 'a';
    if (size == 0 && !text) return BadCode(L, c);
    for (long long k = 0; k < count; k++) {
      luaL_checkstack(L, 1, "too many results");
      if (text) {
        if (!UnpackText(L, &in, c, wide_text, 0)) {
          stopped = true;
          break;
        }
      } else {
        if (!in.Fits(static_cast<size_t>(size))) {
          stopped = true;
          break;
        }
        PushNumberValue(L, c, in.GetUnsigned(size));
      }
    }
  }
  lua_pushnumber(L, static_cast<lua_Number>(in.pos() + 1));
  lua_insert(L, top + 1);
  return lua_gettop(L) - top;
}

}  // namespace strlib
