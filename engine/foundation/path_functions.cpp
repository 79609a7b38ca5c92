/*
 * Converts text between UTF-8 and UTF-16 and folds file names into absolute paths. Utf8ToWide
 * decodes one code point at a time through NextCodePoint into the shared buffer, while WideToUtf8
 * builds a string of its own through AppendUtf8. GetFullPath works on the text of the path alone
 * and asks the system only for the current directory.
 */
#include "engine/foundation/path_functions.h"

#include <string>
#include <vector>

#include "engine/foundation/utf8.h"
#include "engine/platform/file_system.h"

namespace {

// The shared conversion buffer; it only grows, and an empty conversion
// frees it.
std::vector<char16_t>& ConversionBuffer() {
  static std::vector<char16_t> buffer;
  return buffer;
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one strictly formed UTF-8 sequence; on a malformed one gives the
// replacement character and consumes one byte, as the system conversion does.
char32_t NextCodePoint(const unsigned char* s, size_t n, size_t* i) {
  unsigned char b0 = s[*i];
  if (b0 < 0x80) {
    ++*i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII. min is the
  // smallest value that needs the length; E2 82 AC, for example, starts as 2, becomes 0x82 and
  // ends as 0x20AC.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++*i;
    return kReplacement;
  }
  // A sequence cut off by the end of the text is refused before the loop would read past n.
  if (*i + len > n) {
    ++*i;
    return kReplacement;
  }
  for (int k = 1; k < len; ++k) {
    unsigned char b = s[*i + k];
    if ((b & 0xC0) != 0x80) {
      ++*i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses overlong forms such as E0 80 80, which gives 0 where at least 0x800 is due, as well as
  // surrogates and values above the Unicode range.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++*i;
    return kReplacement;
  }
  *i += len;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  char bytes[4];
  out.append(bytes, static_cast<size_t>(EncodeUtf8Unfiltered(cp, bytes)));
}

}  // namespace

const char16_t* Utf8ToWide(const TString& text) {
  static const char16_t kEmpty[1] = {0};
  std::vector<char16_t>& buffer = ConversionBuffer();
  int length = text.Length();
  if (length == 0) {
    // Swapping with a new vector gives the memory back; clear() would keep the capacity.
    std::vector<char16_t>().swap(buffer);
    return kEmpty;
  }
  // Enough for any input: no sequence gives more units than it has bytes, and one place is kept
  // for the terminator.
  size_t wanted = static_cast<size_t>(length) * 2 + 1;
  if (buffer.size() < wanted) buffer.resize(wanted);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text.CStr());
  size_t n = static_cast<size_t>(length);
  size_t i = 0;
  size_t out = 0;
  while (i < n) {
    char32_t cp = NextCodePoint(s, n, &i);
    // U+1F600 leaves 0xF600 here, whose upper bits give 0xD83D and whose lower ten give 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      buffer[out++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      buffer[out++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      buffer[out++] = static_cast<char16_t>(cp);
    }
  }
  buffer[out] = 0;
  return buffer.data();
}

TString WideToUtf8(const char16_t* wide) {
  if (!wide || !wide[0]) return TString();
  std::string out;
  for (size_t i = 0; wide[i]; ++i) {
    char32_t unit = wide[i];
    // Looking one unit ahead stays within the text, since the current unit is not the terminator.
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      char32_t low = wide[++i];
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return TString(out.data(), static_cast<int>(out.size()));
}

TString GetFullPath(const TString& name) {
  if (name.IsEmpty()) return TString();
  std::string path = name.CStr();
  if (path[0] != '/') {
    std::string current = platform::CurrentDirectory();
    if (current.empty()) return TString();
    path = current + "/" + path;
  }
  // Fold the path lexically, as the system's full-path function does: the
  // file need not exist, and ".." at the root stays at the root.
  std::vector<std::string> parts;
  // Starts after the leading slash. In the folder /home/u, "../x/./y/" leaves the parts home, x, y
  // and gives /home/x/y/.
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  if (full.empty()) full.push_back('/');
  // A name that ends in a separator names a folder; keep the separator.
  if (path.back() == '/' && full.back() != '/') full += '/';
  // Measured after folding, so a long name that folds to a short path still passes.
  if (full.size() > static_cast<size_t>(kMaxFullPathLength)) return TString();
  return TString(full.c_str());
}
