#pragma once
// TXmlNode: the engine's small XML reader and writer.
//
// The reader is tolerant and word by word, not validating: it never reports
// an error, builds what it can, and reduces character data to blank-
// separated words (quoted phrases keep their inner blanks). It also reads
// the compressed "ZXML" form (engine/foundation/zxml.h). The writer indents,
// gives every element an end tag and writes every non-ASCII or control byte
// as a decimal reference, so text survives a write and a read unchanged.
//
// Limits: elements nested deeper than kMaxXmlDepth end the parse (the
// nodes built so far stay); files larger than kMaxXmlFileSize are not read.
//
// The nodes of one parsed tree share the string buffers of recurring names
// and short values (copy-on-write keeps each node's own), so a tree belongs
// to one thread at a time, as every TString does.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/foundation/tstring.h"

class TGetChar;
class TXmlReader;

inline constexpr int kMaxXmlDepth = 256;
inline constexpr size_t kMaxXmlFileSize = 256u << 20;

class TXmlNode {
 public:
  TXmlNode();
  explicit TXmlNode(const TString& name);
  virtual ~TXmlNode();
  TXmlNode(const TXmlNode&) = delete;
  TXmlNode& operator=(const TXmlNode&) = delete;

  // The reader's calls, as it meets a start tag, the end of an element, a
  // chunk of character data and an attribute. This class builds the tree.
  virtual TXmlNode* OnChild(const TString& name);
  virtual void OnEnd(const TString& token);
  virtual void OnText(const char* token, int length);
  virtual void OnAttribute(const TString& name, const TString& value, bool quoted);

  // Parses into this node: the top-level elements become its children, added
  // after what the node already holds. A text beginning with "ZXML" is the
  // compressed form. The one-argument form reads up to the terminator and no
  // further, whatever a "ZXML" header claims: a compressed block, whose
  // stream may hold NULs, is parsed with its length.
  void ParseString(const char* text);
  void ParseString(const char* data, size_t length);
  // By virtual name; a file that cannot be opened adds nothing.
  void ParseFile(const TString& name);
  // Every byte of the source, from where it stands.
  void Parse(TGetChar& source);

  const TString& GetName() const { return name_; }
  // Exact, case-sensitive match; the first such child or null.
  TXmlNode* FindChild(const TString& name) const;
  void BeginChildren() { cursor_ = 0; }
  bool NextChild(TString& name, TXmlNode*& child);
  size_t ChildCount() const { return children_.size(); }
  TXmlNode* ChildAt(size_t index) const { return children_[index].get(); }

  // The value of the first attribute of that exact name, or empty; quoted is
  // written only when the attribute exists.
  TString GetAttribute(const TString& name, bool* quoted = nullptr) const;
  // The same with a fallback for a missing attribute.
  TString GetAttribute(const TString& name, const TString& fallback) const;
  bool HasAttribute(const TString& name) const;
  size_t AttributeCount() const { return attributes_.size(); }

  // The character data, chunks joined by single blanks.
  const TString& GetText() const { return text_; }
  int GetTextLength() const { return text_length_; }

  TXmlNode* AddChild(const TString& name);
  // Replaces the first attribute of that name or appends one; quoted.
  void SetAttribute(const TString& name, const TString& value);
  void SetAttribute(const TString& name, int value);
  void SetText(const TString& text);

  // Appends the element as indented text at pos, which advances.
  void Write(TString& out, int& pos, int indent) const;
  TString ToString();

 private:
  struct Attribute {
    TString name;
    TString value;
    bool quoted;
  };
  friend class TXmlReader;

  void ParseBytes(const char* data, size_t length);
  // Both return false once the input ended or the depth limit was hit.
  bool ParseContent(TXmlReader& reader, int depth);
  TXmlNode* ParseElement(TXmlReader& reader, bool* end_tag);

  TString name_;
  TString text_;
  int text_length_ = 0;
  int size_hint_ = 4096;
  std::vector<std::unique_ptr<TXmlNode>> children_;
  size_t cursor_ = 0;
  std::vector<Attribute> attributes_;
};
