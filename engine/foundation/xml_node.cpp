// TXmlNode: reader and writer.
//
// [SECTION] Tokenizer (TXmlReader)
// [SECTION] Tree building
// [SECTION] Parsing
// [SECTION] Access and editing
// [SECTION] Writing
#include "engine/foundation/xml_node.h"

#include <cstring>
#include <string>

#include "engine/foundation/file.h"
#include "engine/foundation/xml_char_source.h"
#include "engine/foundation/xml_escape.h"
#include "engine/foundation/zxml.h"

// [SECTION] Tokenizer (TXmlReader) -----------------------------------------

// Yields one token at a time with its quoted and escaped flags. Characters
// are UTF-8 sequences taken whole (the bytes after a lead byte are taken
// whatever they are), and only single-byte characters can be white space or
// markup.
class TXmlReader {
 public:
  TXmlReader(const char* data, size_t length)
      : data_(reinterpret_cast<const unsigned char*>(data)), length_(length) {
    token_.reserve(256);
  }

  // An empty token is the end of the input, or an empty quoted string.
  void Next() {
    token_.clear();
    quoted_ = false;
    escaped_ = false;
    int n;
    do {
      n = GetChar();
      if (n == 0) return;
    } while (n == 1 && IsSpace(data_[position_ - 1]));
    unsigned char first = data_[position_ - n];
    if (n == 1 && (first == '<' || first == '>' || first == '=')) {
      token_ += static_cast<char>(first);
      return;
    }
    if (n == 1 && first == '"') {
      quoted_ = true;
      while ((n = GetChar()) != 0) {
        if (n == 1 && data_[position_ - 1] == '"') break;
        token_.append(reinterpret_cast<const char*>(data_ + position_ - n), n);
      }
    } else {
      token_.append(reinterpret_cast<const char*>(data_ + position_ - n), n);
      while ((n = GetChar()) != 0) {
        unsigned char c = data_[position_ - 1];
        if (n == 1 && (IsSpace(c) || c == '<' || c == '>' || c == '=')) {
          position_ -= 1;
          // "br/>" is the name, then "/" and ">", as in "br />".
          if (c == '>' && token_.size() > 1 && token_.back() == '/') {
            position_ -= 1;
            token_.pop_back();
          }
          break;
        }
        token_.append(reinterpret_cast<const char*>(data_ + position_ - n), n);
      }
    }
    int length = static_cast<int>(token_.size());
    XmlUnescape(token_.data(), &length, &escaped_);
    token_.resize(static_cast<size_t>(length));
  }

  const std::string& token() const { return token_; }
  bool quoted() const { return quoted_; }
  bool escaped() const { return escaped_; }
  // Markup only counts when it was written as such.
  bool IsMarkup(char c) const {
    return !quoted_ && !escaped_ && token_.size() == 1 && token_[0] == c;
  }
  TString Token() const { return TString(token_.data(), static_cast<int>(token_.size())); }

  bool aborted() const { return aborted_; }
  void Abort() { aborted_ = true; }

 private:
  static bool IsSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
  }

  // Takes one character; returns its byte count (0 at the end).
  int GetChar() {
    if (position_ >= length_) return 0;
    unsigned char lead = data_[position_];
    size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (n > length_ - position_) n = length_ - position_;
    position_ += n;
    return static_cast<int>(n);
  }

  const unsigned char* data_;
  size_t length_;
  size_t position_ = 0;
  std::string token_;
  bool quoted_ = false;
  bool escaped_ = false;
  bool aborted_ = false;
};

// [SECTION] Tree building ---------------------------------------------------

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
  TString pending;
  TXmlNode* child = nullptr;
  bool declaration = false;
  for (;;) {
    reader.Next();
    const std::string& token = reader.token();
    // The input ended inside the tag.
    if (token.empty() && !(state == kValue && reader.quoted())) return nullptr;
    if (reader.IsMarkup('>')) {
      if (*end_tag || !child) return nullptr;
      if (declaration || pending == TString("/") || pending == TString("?")) {
        child->OnEnd(reader.Token());
        return nullptr;
      }
      return child;
    }
    switch (state) {
      case kStart:
        if (token[0] == '/' && !reader.escaped() && !reader.quoted()) {
          *end_tag = true;
          OnEnd(reader.Token());
        } else {
          child = OnChild(reader.Token());
          declaration = token == "?xml" || token == "!DOCTYPE" || token.compare(0, 3, "!--") == 0;
        }
        state = kName;
        break;
      case kName:
        if (reader.IsMarkup('=')) {
          state = kValue;
        } else {
          pending = reader.Token();
        }
        break;
      case kValue:
        if (child) child->OnAttribute(pending, reader.Token(), reader.quoted());
        pending = TString();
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
