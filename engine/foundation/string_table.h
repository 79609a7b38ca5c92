#pragma once
// TStringTable: every text the player sees, looked up by label.
//
// Loaded from "strings.xml" of the assets and further string files: any
// text, usually a SpreadsheetML workbook, possibly in the "ZXML" form. Only
// the rows ("<Row") and, in each, the first two "<Data" cells matter: label
// and text.
//
// A text may refer to, between two "%" signs:
//   nothing        one "%"
//   a number 1-5   that argument of the lookup
//   another label  that label's text, inserted as it stands
// A missing label or a failed reference gives kMissingString and a trace
// line. With the setting stringtest on, every non-blank byte of a result
// becomes "x", so untranslated or clipped texts stand out.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/foundation/tstring.h"

inline constexpr const char* kMissingString = "#####";
// Larger string files are not read.
inline constexpr size_t kMaxStringFileSize = 64u << 20;

class TStringTable {
 public:
  TStringTable() = default;

  // Empties the table, then adds the file.
  bool Load(const TString& name);
  // Adds (or replaces) the file's rows; false only when the file cannot be
  // opened (or is a ZXML block that does not inflate).
  bool AddFile(const TString& name);
  // Adds the rows of a text already in memory (plain or ZXML).
  bool AddText(const char* data, size_t size);

  TString GetString(const TString& label, const TString& arg1 = TString(),
                    const TString& arg2 = TString(), const TString& arg3 = TString(),
                    const TString& arg4 = TString(), const TString& arg5 = TString()) const;
  // As GetString, with every argument inserted as it stands, never read as
  // a label reference: for text that does not come from the table, such as
  // a player's name, which may begin with "%".
  TString GetStringOfValues(const TString& label, const TString& arg1 = TString(),
                            const TString& arg2 = TString(), const TString& arg3 = TString(),
                            const TString& arg4 = TString(), const TString& arg5 = TString()) const;

  // The labels whose texts the movie host passes into movies: those
  // beginning with "FLASH_", or when there are none, those of the form
  // "flash<number>...", in table order.
  void GetFlashLabels(std::vector<TString>& labels) const;

  bool HasLabel(const TString& label) const { return texts_.count(label) != 0; }
  size_t Size() const { return texts_.size(); }
  void Clear() {
    texts_.clear();
    revision_ = NextRevision();
  }
  // Changes whenever rows are added or cleared, and no two tables made
  // share one: a cache of looked-up texts holds while it stays the same.
  uint64_t GetRevision() const { return revision_; }

 private:
  static uint64_t NextRevision();

  // False when the lookup fails.
  bool Expand(const TString& label, const TString* args, bool args_are_values, TString& out) const;
  // The expanded text (masked with stringtest on), or kMissingString with
  // a trace line.
  TString Lookup(const TString& label, const TString* args, bool args_are_values) const;

  std::map<TString, TString> texts_;
  uint64_t revision_ = NextRevision();
};
