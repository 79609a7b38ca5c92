#pragma once
// TString: the engine's one string type.
//
// A byte string (UTF-8 wherever it holds user-visible text) behind one
// pointer to a shared, reference-counted buffer. A null pointer is the empty
// string; copies share the buffer and every write makes a private copy
// first. Reference counts are plain integers: a string and all copies that
// share its buffer belong to one thread at a time.
//
// Sizes are 32-bit: a text of 2 GiB or more is refused like an allocation
// that failed, and a made, joined or grown string is then empty (WriteAt
// alone leaves the text as it was and writes nothing).
//
// Every comparison goes through CompareText (engine/foundation/collation.h),
// so the order of every TString-keyed map follows the collation module when
// one is installed and unsigned byte order otherwise.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#define KESTRANE_PRINTF_FORMAT(fmt_index, first_arg) \
  __attribute__((format(printf, fmt_index, first_arg)))

// Flags of the search operations; combinable.
inline constexpr int kStringNoCase = 1;    // compare both sides through toupper
inline constexpr int kStringAll = 2;       // Replace replaces every occurrence
inline constexpr int kStringBackward = 4;  // search from the end

// The shared record behind a string, allocated in one block with the
// characters it points to. Capacity counts the terminator. Length is the
// count of bytes before the first NUL, kept by every write so that neither
// Length nor an append scans the text.
struct TStringBuffer {
  char* data;
  int32_t refcount;
  int32_t capacity;
  int32_t length;
};

class TString {
 public:
  TString() noexcept : buf_(nullptr) {}
  // A copy of a zero-terminated string; null gives a 16-byte buffer holding "".
  TString(const char* text);  // NOLINT: implicit by design, text flows as TString
  // A copy of the bytes followed by a NUL. The bytes may hold NULs, but
  // Length stops at the first one: binary callers keep the length themselves.
  TString(const char* bytes, int length);
  TString(const TString& other) noexcept;
  TString(TString&& other) noexcept : buf_(other.buf_) { other.buf_ = nullptr; }
  ~TString();

  TString& operator=(const TString& other) noexcept;
  TString& operator=(TString&& other) noexcept;
  TString& operator=(const char* text);

  // Bytes before the first NUL.
  int Length() const { return buf_ ? buf_->length : 0; }
  bool IsEmpty() const { return Length() == 0; }
  // Never null: an empty string gives a static "".
  const char* CStr() const;
  // 0 at or past the end; a negative index counts as past the end.
  char CharAt(int index) const;
  int ToInt() const;
  float ToFloat() const;

  // Index or -1. With kStringBackward, start counts from the end.
  int FindChar(char ch, int flags = 0, int start = 0) const;
  int Find(const TString& needle, int flags = 0, int start = 0) const;

  // count -1 (or past the end) takes everything to the end.
  TString Substr(int start, int count = -1) const;
  TString operator+(const TString& other) const;
  TString operator+(char ch) const;

  static TString Format(const char* fmt, ...) KESTRANE_PRINTF_FORMAT(1, 2);
  static TString FormatV(const char* fmt, va_list args) KESTRANE_PRINTF_FORMAT(1, 0);
  // The UTF-8 encoding of one code point; empty when the encoder refuses it.
  static TString FromCodePoint(uint32_t code_point);

  // Changing in place; each makes the buffer private first.
  void Printf(const char* fmt, ...) KESTRANE_PRINTF_FORMAT(2, 3);
  void ToLower();
  // Appends grow the buffer geometrically, so that a loop of appends costs
  // time in proportion to the text it builds. Append stops at a NUL in the
  // bytes; the bytes may lie inside this string's own text.
  TString& operator+=(const TString& other);
  TString& operator+=(char ch);
  void Append(const char* bytes, int length);
  // Copies count bytes to pos (-1 = the current length), growing by doubling;
  // returns pos + count so that builders can use it as an append cursor.
  int WriteAt(int pos, const char* bytes, int count, bool terminate);
  // A new buffer of capacity n (not below 16) holding the same text.
  void Reserve(int n);
  // count -1 (or past the end) removes everything from start.
  void Erase(int start, int count = -1);
  // Replaces the first occurrence of find at or after start (every one with
  // kStringAll). The inserted text is never searched again; an empty find
  // matches nothing.
  void Replace(const TString& find, const TString& with, int flags = 0, int start = 0);

  // Negative, 0 or positive. Empty equals empty and sorts before the rest.
  static int Compare(const TString& a, const TString& b);
  // The same for C strings, null as empty: no strings made.
  static int Compare(const char* a, const char* b);
  int Compare(const TString& other) const { return Compare(*this, other); }

  friend bool operator==(const TString& a, const TString& b) { return Compare(a, b) == 0; }
  friend bool operator!=(const TString& a, const TString& b) { return Compare(a, b) != 0; }
  friend bool operator<(const TString& a, const TString& b) { return Compare(a, b) < 0; }

  // Introspection of the shared buffer, for tests and diagnostics.
  int RefCount() const { return buf_ ? buf_->refcount : 0; }
  int Capacity() const { return buf_ ? buf_->capacity : 0; }
  bool SharesBufferWith(const TString& other) const { return buf_ == other.buf_; }

 private:
  explicit TString(TStringBuffer* buf) noexcept : buf_(buf) {}
  // Null when the allocation fails or the capacity passes 32 bits.
  static TStringBuffer* NewBuffer(size_t capacity);
  static void ReleaseBuffer(TStringBuffer* buf);
  // Takes sole ownership of the characters before a write.
  void Unshare();
  // Gives the string a private buffer of exactly this capacity.
  bool Regrow(size_t capacity);
  // Appends count bytes (no NUL among them), which may be this string's own.
  void AppendBytes(const char* bytes, size_t count);

  TStringBuffer* buf_;
};
