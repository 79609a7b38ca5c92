// TString: shared, copy-on-write byte strings.
//
// [SECTION] Buffers          allocation, release, unsharing
// [SECTION] Construction     constructors, assignment, access
// [SECTION] Search           FindChar, Find
// [SECTION] New strings      Substr, concatenation, Format, FromCodePoint
// [SECTION] In place         Printf, ToLower, appends, WriteAt, Reserve, Erase, Replace
// [SECTION] Comparison       Compare
#include "engine/foundation/tstring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/foundation/collation.h"
#include "engine/foundation/utf8.h"

namespace {

// The smallest block the class allocates on its own account.
constexpr size_t kMinCapacity = 16;
// Capacities are 32-bit signed, terminator included: a larger text is refused
// as a failed allocation would be.
constexpr size_t kMaxCapacity = 0x7fffffff;
// Texts up to this size (terminator included) are formatted without a heap
// buffer beyond the result.
constexpr int kFormatStackBytes = 4096;

char g_empty_text[1] = {0};

int Upper(char c) { return std::toupper(static_cast<unsigned char>(c)); }

bool SameByte(char a, char b, bool no_case) {
  return no_case ? Upper(a) == Upper(b) : a == b;
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Buffers

TStringBuffer* TString::NewBuffer(size_t capacity) {
  if (capacity < 1) capacity = 1;
  if (capacity > kMaxCapacity) return nullptr;
  // The record and its characters in one block: half the allocations, and
  // the characters right beside the count that every copy touches.
  void* block = ::operator new(sizeof(TStringBuffer) + capacity, std::nothrow);
  if (!block) return nullptr;
  auto* rec = static_cast<TStringBuffer*>(block);
  rec->data = reinterpret_cast<char*>(rec + 1);
  rec->refcount = 1;
  rec->capacity = static_cast<int32_t>(capacity);
  rec->length = 0;
  rec->data[0] = 0;
  // The last byte of a block is never written by any operation, so Length
  // stops inside the block even after WriteAt wrote over the terminator.
  rec->data[capacity - 1] = 0;
  return rec;
}

void TString::ReleaseBuffer(TStringBuffer* buf) {
  if (!buf) return;
  if (--buf->refcount > 0) return;
  ::operator delete(buf);
}

void TString::Unshare() {
  if (!buf_ || buf_->refcount <= 1) return;
  int len = Length();
  TStringBuffer* own = NewBuffer(len + 1);
  if (own) {
    std::memcpy(own->data, buf_->data, len + 1);
    own->length = len;
  }
  ReleaseBuffer(buf_);
  buf_ = own;
}

bool TString::Regrow(size_t capacity) {
  size_t len = static_cast<size_t>(Length());
  TStringBuffer* grown = NewBuffer(capacity);
  if (!grown) return false;
  size_t keep = std::min(len, capacity - 1);
  std::memcpy(grown->data, CStr(), keep);
  grown->data[keep] = 0;
  grown->length = static_cast<int32_t>(keep);
  ReleaseBuffer(buf_);
  buf_ = grown;
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Construction

TString::TString(const char* text) : buf_(nullptr) {
  if (!text) {
    buf_ = NewBuffer(kMinCapacity);
    return;
  }
  size_t len = std::strlen(text);
  buf_ = NewBuffer(len + 1);
  if (!buf_) return;
  std::memcpy(buf_->data, text, len + 1);
  buf_->length = static_cast<int32_t>(len);
}

TString::TString(const char* bytes, int length) : buf_(nullptr) {
  if (!bytes || length < 0) length = 0;
  buf_ = NewBuffer(std::max(static_cast<size_t>(length) + 1, kMinCapacity));
  if (!buf_) return;
  if (length > 0) std::memcpy(buf_->data, bytes, length);
  buf_->data[length] = 0;
  const void* nul = length > 0 ? std::memchr(bytes, 0, length) : nullptr;
  buf_->length = nul ? static_cast<int32_t>(static_cast<const char*>(nul) - bytes) : length;
}

TString::TString(const TString& other) noexcept : buf_(other.buf_) {
  if (buf_) ++buf_->refcount;
}

TString::~TString() { ReleaseBuffer(buf_); }

TString& TString::operator=(const TString& other) noexcept {
  if (buf_ == other.buf_) return *this;
  TStringBuffer* incoming = other.buf_;
  if (incoming) ++incoming->refcount;
  ReleaseBuffer(buf_);
  buf_ = incoming;
  return *this;
}

TString& TString::operator=(TString&& other) noexcept {
  if (this == &other) return *this;
  ReleaseBuffer(buf_);
  buf_ = other.buf_;
  other.buf_ = nullptr;
  return *this;
}

TString& TString::operator=(const char* text) {
  // Copy first: the text may point into this string's own buffer.
  TString copy(text);
  *this = std::move(copy);
  return *this;
}

const char* TString::CStr() const { return buf_ ? buf_->data : g_empty_text; }

char TString::CharAt(int index) const {
  if (static_cast<unsigned>(index) >= static_cast<unsigned>(Length())) return 0;
  return buf_->data[index];
}

int TString::ToInt() const { return buf_ ? std::atoi(buf_->data) : 0; }

float TString::ToFloat() const {
  return buf_ ? static_cast<float>(std::atof(buf_->data)) : 0.0f;
}

// ---------------------------------------------------------------------------
// [SECTION] Search

int TString::FindChar(char ch, int flags, int start) const {
  int len = Length();
  if (len == 0 || static_cast<unsigned>(start) >= static_cast<unsigned>(len)) return -1;
  if (ch == 0) return -1;
  const bool no_case = (flags & kStringNoCase) != 0;
  const char* d = buf_->data;
  if (flags & kStringBackward) {
    for (int i = len - 1 - start; i >= 0; --i)
      if (SameByte(d[i], ch, no_case)) return i;
  } else {
    for (int i = start; i < len; ++i)
      if (SameByte(d[i], ch, no_case)) return i;
  }
  return -1;
}

int TString::Find(const TString& needle, int flags, int start) const {
  int len = Length();
  if (len == 0 || static_cast<unsigned>(start) >= static_cast<unsigned>(len)) return -1;
  const int nlen = needle.Length();
  const bool no_case = (flags & kStringNoCase) != 0;
  const char* d = buf_->data;
  const char* n = needle.CStr();
  auto matches_at = [&](int p) {
    for (int k = 0; k < nlen; ++k)
      if (!SameByte(d[p + k], n[k], no_case)) return false;
    return true;
  };
  if (flags & kStringBackward) {
    for (int p = len - nlen - start; p >= 0; --p) {
      if (d[p] == 0) return -1;
      if (matches_at(p)) return p;
    }
  } else {
    for (int p = start; p <= len - nlen; ++p) {
      if (d[p] == 0) return -1;
      if (matches_at(p)) return p;
    }
  }
  return -1;
}

// ---------------------------------------------------------------------------
// [SECTION] New strings

TString TString::Substr(int start, int count) const {
  int len = Length();
  if (static_cast<unsigned>(start) >= static_cast<unsigned>(len) || count == 0) return TString();
  if (count < 0 || count > len - start) count = len - start;
  return TString(buf_->data + start, count);
}

TString TString::operator+(const TString& other) const {
  size_t la = static_cast<size_t>(Length());
  size_t lb = static_cast<size_t>(other.Length());
  TString out(NewBuffer(std::max(la + lb + 1, kMinCapacity)));
  if (!out.buf_) return out;
  std::memcpy(out.buf_->data, CStr(), la);
  std::memcpy(out.buf_->data + la, other.CStr(), lb);
  out.buf_->data[la + lb] = 0;
  out.buf_->length = static_cast<int32_t>(la + lb);
  return out;
}

TString TString::operator+(char ch) const {
  size_t la = static_cast<size_t>(Length());
  TString out(NewBuffer(std::max(la + 2, kMinCapacity)));
  if (!out.buf_) return out;
  std::memcpy(out.buf_->data, CStr(), la);
  out.buf_->data[la] = ch;
  out.buf_->data[la + 1] = 0;
  out.buf_->length = static_cast<int32_t>(ch ? la + 1 : la);
  return out;
}

TString TString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  TString out = FormatV(fmt, args);
  va_end(args);
  return out;
}

TString TString::FormatV(const char* fmt, va_list args) {
  if (!fmt) return TString();
  char small[kFormatStackBytes];
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(small, sizeof small, fmt, args);
  if (n < 0) {
    va_end(again);
    return TString();
  }
  if (n < kFormatStackBytes) {
    va_end(again);
    return TString(small);
  }
  TString out(NewBuffer(static_cast<size_t>(n) + 1));
  if (out.buf_) {
    std::vsnprintf(out.buf_->data, static_cast<size_t>(n) + 1, fmt, again);
    // A %c of 0 may end the text early.
    out.buf_->length = static_cast<int32_t>(std::strlen(out.buf_->data));
  }
  va_end(again);
  return out;
}

TString TString::FromCodePoint(uint32_t code_point) {
  char bytes[4];
  int n = EncodeUtf8(code_point, bytes);
  return n == 0 ? TString() : TString(bytes, n);
}

// ---------------------------------------------------------------------------
// [SECTION] In place

void TString::Printf(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  *this = FormatV(fmt, args);
  va_end(args);
}

void TString::ToLower() {
  if (!buf_) return;
  Unshare();
  if (!buf_) return;
  for (char* p = buf_->data; *p; ++p)
    *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

TString& TString::operator+=(const TString& other) {
  AppendBytes(other.CStr(), static_cast<size_t>(other.Length()));
  return *this;
}

TString& TString::operator+=(char ch) {
  Append(&ch, 1);
  return *this;
}

void TString::Append(const char* bytes, int length) {
  if (!bytes || length <= 0) return;
  const void* nul = std::memchr(bytes, 0, static_cast<size_t>(length));
  AppendBytes(bytes, nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : static_cast<size_t>(length));
}

void TString::AppendBytes(const char* bytes, size_t count) {
  if (count == 0) return;
  const size_t la = static_cast<size_t>(Length());
  const size_t need = la + count + 1;
  if (buf_ && buf_->refcount <= 1 && need <= static_cast<size_t>(buf_->capacity)) {
    // The bytes may be our own text: they end at or before our terminator,
    // so they never overlap the place they go to.
    std::memmove(buf_->data + la, bytes, count);
  } else {
    // Doubling when a private buffer is outgrown keeps a loop of appends
    // linear; the private copy of a shared buffer gets what it needs.
    size_t capacity = std::max(need, kMinCapacity);
    if (buf_ && buf_->refcount <= 1)
      capacity = std::max(capacity, std::min(2 * static_cast<size_t>(buf_->capacity), kMaxCapacity));
    TStringBuffer* grown = NewBuffer(capacity);
    if (!grown && capacity > need) grown = NewBuffer(need);
    if (!grown) {
      // As after a failed allocation anywhere else: empty.
      ReleaseBuffer(buf_);
      buf_ = nullptr;
      return;
    }
    // The old block is released only after the copy: the bytes may be in it.
    std::memcpy(grown->data, CStr(), la);
    std::memcpy(grown->data + la, bytes, count);
    ReleaseBuffer(buf_);
    buf_ = grown;
  }
  buf_->data[la + count] = 0;
  buf_->length = static_cast<int32_t>(la + count);
}

int TString::WriteAt(int pos, const char* bytes, int count, bool terminate) {
  if (!bytes || count < 0) count = 0;
  Unshare();
  const int old_length = Length();
  if (pos < 0) pos = old_length;
  const long long need = static_cast<long long>(pos) + count + 1;
  if (need > static_cast<long long>(kMaxCapacity)) return pos;
  const int cap = buf_ ? buf_->capacity : 0;
  TStringBuffer* outgrown = nullptr;
  if (need > cap) {
    long long grown_cap = cap;
    if (!buf_) {
      grown_cap = std::max<long long>(need, kMinCapacity);
    } else {
      while (grown_cap < need) grown_cap *= 2;
      grown_cap = std::min<long long>(grown_cap, kMaxCapacity);
    }
    TStringBuffer* grown = NewBuffer(static_cast<size_t>(grown_cap));
    if (!grown) return pos;
    // Keep the whole old block: a writer that did not terminate still owns
    // the bytes past the last NUL. The rest starts zeroed so that a gap
    // before pos never exposes stale memory.
    std::memset(grown->data, 0, grown->capacity);
    if (buf_) std::memcpy(grown->data, buf_->data, cap);
    grown->length = old_length;
    // Released after the write: the bytes may lie in the old block.
    outgrown = buf_;
    buf_ = grown;
  }
  char* d = buf_->data;
  if (count > 0) std::memmove(d + pos, bytes, count);
  if (terminate) d[pos + count] = 0;
  ReleaseBuffer(outgrown);
  // The text still ends at its old terminator when the write began past it;
  // otherwise at a NUL written, at the written end when terminated, or at
  // the first NUL after the written bytes (the block's last byte is one).
  if (pos <= old_length) {
    const void* nul = count > 0 ? std::memchr(d + pos, 0, count) : nullptr;
    if (nul) {
      buf_->length = static_cast<int32_t>(static_cast<const char*>(nul) - d);
    } else if (terminate) {
      buf_->length = pos + count;
    } else if (pos + count > old_length) {
      buf_->length = static_cast<int32_t>(pos + count + std::strlen(d + pos + count));
    }
  }
  return pos + count;
}

void TString::Reserve(int n) {
  const size_t cap = std::max(static_cast<size_t>(std::max(n, 0)), kMinCapacity);
  const size_t len = static_cast<size_t>(Length());
  TStringBuffer* fresh = NewBuffer(cap);
  if (!fresh) return;
  std::memset(fresh->data, 0, cap);
  const size_t keep = std::min(len, cap - 1);
  std::memcpy(fresh->data, CStr(), keep);
  fresh->length = static_cast<int32_t>(keep);
  ReleaseBuffer(buf_);
  buf_ = fresh;
}

void TString::Erase(int start, int count) {
  int len = Length();
  if (static_cast<unsigned>(start) >= static_cast<unsigned>(len) || count == 0) return;
  Unshare();
  if (!buf_) return;
  char* d = buf_->data;
  if (count < 0 || count >= len - start) {
    d[start] = 0;
    buf_->length = start;
    return;
  }
  std::memmove(d + start, d + start + count, len - start - count + 1);
  buf_->length = len - count;
}

void TString::Replace(const TString& find, const TString& with, int flags, int start) {
  // Hold our own references: either argument may be this string, whose text
  // changes below.
  const TString needle = find;
  const TString insert = with;
  const int fl = needle.Length();
  const int wl = insert.Length();
  // An empty needle would be found again at the same place forever.
  if (fl == 0) return;
  Unshare();
  if (Length() == 0) return;
  const int growth = wl - fl;
  const bool backward = (flags & kStringBackward) != 0;
  int from = start;
  for (;;) {
    int pos = Find(needle, flags, from);
    if (pos < 0) break;
    int len = Length();
    const size_t need = static_cast<size_t>(len) + 1 + static_cast<size_t>(std::max(growth, 0));
    if (need > static_cast<size_t>(buf_->capacity) && !Regrow(need)) {
      // As after a failed allocation anywhere else: empty.
      ReleaseBuffer(buf_);
      buf_ = nullptr;
      return;
    }
    char* d = buf_->data;
    if (growth != 0) std::memmove(d + pos + wl, d + pos + fl, len - pos - fl + 1);
    std::memcpy(d + pos, insert.CStr(), wl);
    buf_->length = len + growth;
    if (!(flags & kStringAll)) break;
    if (backward) {
      // Start counts from the end: continue strictly before the replaced
      // text, so that what was inserted is never searched again.
      from = Length() - pos;
      if (pos < fl) break;
    } else {
      from = pos + wl;
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Comparison

int TString::Compare(const TString& a, const TString& b) {
  if (a.buf_ == b.buf_) return 0;
  return Compare(a.Length() == 0 ? nullptr : a.buf_->data, b.Length() == 0 ? nullptr : b.buf_->data);
}

int TString::Compare(const char* a, const char* b) {
  const bool a_empty = a == nullptr || *a == '\0';
  const bool b_empty = b == nullptr || *b == '\0';
  if (a_empty) return b_empty ? 0 : -1;
  if (b_empty) return 1;
  int r = CompareText(a, b);
  return (r > 0) - (r < 0);
}
