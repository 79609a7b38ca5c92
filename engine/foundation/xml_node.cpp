// TXmlNode: reader and writer.
//
// [SECTION] Tokenizer (TXmlReader)
// [SECTION] Tree building
// [SECTION] Parsing
// [SECTION] Access and editing
// [SECTION] Writing
#include "engine/foundation/xml_node.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/foundation/file.h"
#include "engine/foundation/xml_char_source.h"
#include "engine/foundation/xml_escape.h"
#include "engine/foundation/zxml.h"

// [SECTION] Tokenizer (TXmlReader) -----------------------------------------

// Texts that recur all through a document: element and attribute names, and
// short values such as "1" or "true". The nodes of one tree share a copy of
// each, which costs no allocation, and copy-on-write keeps each node's text
// its own. The most recent few are kept, the oldest making room.
class TRecurringTexts {
 public:
  TString Get(std::string_view text) {
    if (text.size() > kMaxLength) return TString(text.data(), static_cast<int>(text.size()));
    for (const Entry& entry : entries_) {
      // The copy holds every byte of the text, NULs included.
      if (entry.length == text.size() && memcmp(entry.text.CStr(), text.data(), text.size()) == 0) {
        return entry.text;
      }
    }
    Entry& slot = entries_[next_++ % entries_.size()];
    slot.length = text.size();
    slot.text = TString(text.data(), static_cast<int>(text.size()));
    return slot.text;
  }

 private:
  static constexpr size_t kMaxLength = 32;
  struct Entry {
    size_t length = SIZE_MAX;  // matches no text while unused
    TString text;
  };
  std::array<Entry, 16> entries_;
  size_t next_ = 0;
};

// Yields one token at a time with its quoted and escaped flags. Characters
// are UTF-8 sequences taken whole (the bytes after a lead byte are taken
// whatever they are), and only single-byte characters can be white space or
// markup. A token is a view of the input, or of the reader's own buffer when
// entities were decoded in it.
class TXmlReader {
 public:
  TXmlReader(const char* data, size_t length)
      : data_(reinterpret_cast<const unsigned char*>(data)), length_(length) {}

  // An empty token is the end of the input, or an empty quoted string.
  void Next() {
    quoted_ = false;
    escaped_ = false;
    const unsigned char* data = data_;
    const size_t length = length_;
    size_t at = position_;
    while (at < length && (kClass[data[at]] & kSpace)) ++at;
    size_t start = at;
    uint8_t seen = 0;  // the classes met, for an ampersand
    if (at >= length) {
      // The end: an empty token.
    } else if (kClass[data[at]] & kMarkup) {
      ++at;
    } else if (data[at] == '"') {
      quoted_ = true;
      start = ++at;
      while (at < length && data[at] != '"') at = Skip(at, &seen);
      SetToken(start, at, seen);
      position_ = at < length ? at + 1 : at;  // past the closing quote
      return;
    } else {
      while (at < length && !(kClass[data[at]] & kWordEnd)) at = Skip(at, &seen);
      // "br/>" is the name, then "/" and ">", as in "br />".
      if (at < length && data[at] == '>' && at - start > 1 && data[at - 1] == '/') --at;
    }
    SetToken(start, at, seen);
    position_ = at;
  }

  std::string_view token() const { return token_; }
  bool quoted() const { return quoted_; }
  bool escaped() const { return escaped_; }
  // Markup only counts when it was written as such.
  bool IsMarkup(char c) const {
    return !quoted_ && !escaped_ && token_.size() == 1 && token_[0] == c;
  }
  // The token as an element or attribute name, or as an attribute value.
  TString Name() { return names_.Get(token_); }
  TString Name(std::string_view text) { return names_.Get(text); }
  TString Value() { return values_.Get(token_); }
  // The token in one buffer the reader keeps, for tokens that are only shown
  // to the node and not kept (copy-on-write covers a node that keeps one).
  const TString& PassingToken() {
    scratch_.WriteAt(0, token_.data(), static_cast<int>(token_.size()), true);
    return scratch_;
  }

  bool aborted() const { return aborted_; }
  void Abort() { aborted_ = true; }

 private:
  enum : uint8_t { kSpace = 1, kMarkup = 2, kWordEnd = 4, kAmpersand = 8 };
  // Bits 4 and 5: how many bytes follow a UTF-8 lead byte.
  static constexpr int kFollowShift = 4;
  static constexpr std::array<uint8_t, 256> kClass = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = kSpace | kWordEnd;
    for (unsigned char c : {'<', '>', '='}) table[c] = kMarkup | kWordEnd;
    table['&'] = kAmpersand;
    for (int c = 0xC0; c < 0x100; ++c) {
      table[c] = static_cast<uint8_t>((c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1) << kFollowShift);
    }
    return table;
  }();

  // Steps over the character at `at`, adding the classes of its bytes to
  // *seen; answers where the next one starts.
  size_t Skip(size_t at, uint8_t* seen) const {
    const uint8_t kind = kClass[data_[at]];
    const size_t follow = kind >> kFollowShift;
    *seen |= kind;
    if (follow == 0) return at + 1;
    const size_t end = at + 1 + follow < length_ ? at + 1 + follow : length_;
    for (++at; at < end; ++at) *seen |= kClass[data_[at]] & kAmpersand;
    return at;
  }

  void SetToken(size_t start, size_t end, uint8_t seen) {
    token_ = std::string_view(reinterpret_cast<const char*>(data_ + start), end - start);
    if (!(seen & kAmpersand)) return;
    decoded_.assign(token_);
    int length = static_cast<int>(decoded_.size());
    XmlUnescape(decoded_.data(), &length, &escaped_);
    token_ = std::string_view(decoded_.data(), static_cast<size_t>(length));
  }

  const unsigned char* data_;
  size_t length_;
  size_t position_ = 0;
  std::string_view token_;
  std::string decoded_;
  TString scratch_;
  TRecurringTexts names_;
  TRecurringTexts values_;
  bool quoted_ = false;
  bool escaped_ = false;
  bool aborted_ = false;
};

// [SECTION] Tree building ---------------------------------------------------

namespace {

// The room the lists of a node get at once, so that a small element costs
// one allocation per list rather than one per doubling.
constexpr size_t kFirstAttributes = 6;
constexpr size_t kFirstChildren = 4;

}  // namespace

TXmlNode::TXmlNode() = default;

TXmlNode::TXmlNode(const TString& name) : name_(name) {}

TXmlNode::~TXmlNode() = default;

TXmlNode* TXmlNode::OnChild(const TString& name) { return AddChild(name); }

void TXmlNode::OnEnd(const TString&) {}

void TXmlNode::OnText(const char* token, int length) {
  if (text_length_ > 0) text_length_ = text_.WriteAt(text_length_, " ", 1, true);
  text_length_ = text_.WriteAt(text_length_, token, length, true);
}

void TXmlNode::OnAttribute(const TString& name, const TString& value, bool quoted) {
  // Elements that have attributes mostly have a few: one allocation for them.
  if (attributes_.empty()) attributes_.reserve(kFirstAttributes);
  attributes_.push_back(Attribute{name, value, quoted});
}

// [SECTION] Parsing ---------------------------------------------------------

void TXmlNode::ParseString(const char* text) {
  if (text) ParseBytes(text, strlen(text));
}

void TXmlNode::ParseString(const char* data, size_t length) {
  if (data) ParseBytes(data, length);
}

void TXmlNode::ParseFile(const TString& name) {
  std::string bytes;
  if (!ReadWholeFile(name, &bytes, kMaxXmlFileSize)) return;
  ParseBytes(bytes.data(), bytes.size());
}

void TXmlNode::Parse(TGetChar& source) {
  std::string bytes;
  for (int c = source.Get(); c >= 0 && bytes.size() < kMaxXmlFileSize; c = source.Get()) {
    bytes += static_cast<char>(c);
  }
  TXmlReader reader(bytes.data(), bytes.size());
  ParseContent(reader, 0);
}

void TXmlNode::ParseBytes(const char* data, size_t length) {
  if (IsZxml(data, length)) {
    std::string text;
    // A block that does not inflate to its stated size gives nothing.
    if (!DecodeZxml(data, length, &text)) return;
    TXmlReader reader(text.data(), text.size());
    ParseContent(reader, 0);
    return;
  }
  TXmlReader reader(data, length);
  ParseContent(reader, 0);
}

bool TXmlNode::ParseContent(TXmlReader& reader, int depth) {
  for (;;) {
    reader.Next();
    if (reader.token().empty()) return true;
    if (!reader.IsMarkup('<')) {
      OnText(reader.token().data(), static_cast<int>(reader.token().size()));
      continue;
    }
    if (depth >= kMaxXmlDepth) {
      // Deeper nesting would only exhaust the stack.
      reader.Abort();
      return false;
    }
    bool end_tag = false;
    TXmlNode* child = ParseElement(reader, &end_tag);
    if (child && !child->ParseContent(reader, depth + 1)) return false;
    if (reader.aborted()) return false;
    if (end_tag) return true;
  }
}

TXmlNode* TXmlNode::ParseElement(TXmlReader& reader, bool* end_tag) {
  enum { kStart, kName, kValue } state = kStart;
  std::string pending;
  TXmlNode* child = nullptr;
  bool declaration = false;
  for (;;) {
    reader.Next();
    const std::string_view token = reader.token();
    // The input ended inside the tag.
    if (token.empty() && !(state == kValue && reader.quoted())) return nullptr;
    if (reader.IsMarkup('>')) {
      if (*end_tag || !child) return nullptr;
      if (declaration || strcmp(pending.c_str(), "/") == 0 || strcmp(pending.c_str(), "?") == 0) {
        child->OnEnd(reader.PassingToken());
        return nullptr;
      }
      return child;
    }
    switch (state) {
      case kStart:
        if (token[0] == '/' && !reader.escaped() && !reader.quoted()) {
          *end_tag = true;
          OnEnd(reader.PassingToken());
        } else {
          child = OnChild(reader.Name());
          declaration = token == "?xml" || token == "!DOCTYPE" || token.substr(0, 3) == "!--";
        }
        state = kName;
        break;
      case kName:
        if (reader.IsMarkup('=')) {
          state = kValue;
        } else {
          pending.assign(token);
        }
        break;
      case kValue:
        if (child) {
          child->OnAttribute(reader.Name(pending), reader.Value(), reader.quoted());
        }
        pending.clear();
        state = kName;
        break;
    }
  }
}

// [SECTION] Access and editing ---------------------------------------------

TXmlNode* TXmlNode::FindChild(const TString& name) const {
  for (const auto& child : children_) {
    if (strcmp(child->name_.CStr(), name.CStr()) == 0) return child.get();
  }
  return nullptr;
}

bool TXmlNode::NextChild(TString& name, TXmlNode*& child) {
  if (cursor_ >= children_.size()) return false;
  child = children_[cursor_++].get();
  name = child->name_;
  return true;
}

TString TXmlNode::GetAttribute(const TString& name, bool* quoted) const {
  for (const Attribute& attribute : attributes_) {
    if (strcmp(attribute.name.CStr(), name.CStr()) == 0) {
      if (quoted) *quoted = attribute.quoted;
      return attribute.value;
    }
  }
  return TString();
}

TString TXmlNode::GetAttribute(const TString& name, const TString& fallback) const {
  return HasAttribute(name) ? GetAttribute(name) : fallback;
}

bool TXmlNode::HasAttribute(const TString& name) const {
  for (const Attribute& attribute : attributes_) {
    if (strcmp(attribute.name.CStr(), name.CStr()) == 0) return true;
  }
  return false;
}

TXmlNode* TXmlNode::AddChild(const TString& name) {
  if (children_.empty()) children_.reserve(kFirstChildren);
  children_.push_back(std::make_unique<TXmlNode>(name));
  return children_.back().get();
}

void TXmlNode::SetAttribute(const TString& name, const TString& value) {
  for (Attribute& attribute : attributes_) {
    if (strcmp(attribute.name.CStr(), name.CStr()) == 0) {
      attribute.value = value;
      attribute.quoted = true;
      return;
    }
  }
  attributes_.push_back(Attribute{name, value, true});
}

void TXmlNode::SetAttribute(const TString& name, int value) {
  SetAttribute(name, TString::Format("%d", value));
}

void TXmlNode::SetText(const TString& text) {
  text_ = text;
  text_length_ = text.Length();
}

// [SECTION] Writing ---------------------------------------------------------

namespace {

void Put(TString& out, int& pos, const TString& text) {
  pos = out.WriteAt(pos, text.CStr(), text.Length(), true);
}

void Put(TString& out, int& pos, const char* text) {
  pos = out.WriteAt(pos, text, static_cast<int>(strlen(text)), true);
}

void PutBlanks(TString& out, int& pos, int count) {
  static const char kBlanks[] = "                                ";
  while (count > 0) {
    int n = count < 32 ? count : 32;
    pos = out.WriteAt(pos, kBlanks, n, true);
    count -= n;
  }
}

}  // namespace

void TXmlNode::Write(TString& out, int& pos, int indent) const {
  PutBlanks(out, pos, indent);
  Put(out, pos, "<");
  Put(out, pos, name_);
  for (const Attribute& attribute : attributes_) {
    Put(out, pos, "\n");
    PutBlanks(out, pos, indent + 4);
    Put(out, pos, XmlEscape(attribute.name));
    Put(out, pos, "=");
    if (attribute.quoted) Put(out, pos, "\"");
    Put(out, pos, XmlEscape(attribute.value));
    if (attribute.quoted) Put(out, pos, "\"");
  }
  Put(out, pos, ">\n");
  if (text_length_ > 0) {
    PutBlanks(out, pos, indent);
    Put(out, pos, XmlEscape(text_.CStr(), text_length_));
    Put(out, pos, "\n");
  }
  for (const auto& child : children_) child->Write(out, pos, indent + 4);
  PutBlanks(out, pos, indent);
  Put(out, pos, "</");
  Put(out, pos, XmlEscape(name_));
  Put(out, pos, ">\n");
}

TString TXmlNode::ToString() {
  TString out;
  out.Reserve(size_hint_);
  int pos = 0;
  Write(out, pos, 0);
  if (pos >= size_hint_) size_hint_ = pos + 1;
  return out;
}
