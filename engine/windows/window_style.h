#pragma once
// TWindowStyle: the read-only view through which a window reads its
// configuration from the script table that created it.
//
// A key the table does not hold is looked up in the global
// "gCurrentDefaultStyle", then in that table's "parent", its "parent" and so
// on (the window's own table's "parent" is not followed), so that dialogs
// share fonts, sounds and looks. Every read goes to the script; nothing is
// copied. A chain longer than kMaxStyleLinks (a style made its own parent)
// ends the lookup as not found, with a trace line.
//
// Reads are raw (no metamethods), so a read can never raise a script error
// into engine code. Every getter leaves the script stack as it found it.
#include <cstdint>

#include "engine/foundation/tstring.h"

class TLuaFunction;
class TLuaTable;

inline constexpr int kMaxStyleLinks = 64;

class TWindowStyle {
 public:
  // The table is not owned; it stays pinned while the style is used.
  explicit TWindowStyle(const TLuaTable* table) : table_(table) {}
  virtual ~TWindowStyle() = default;

  // Numbers and numeric strings; any other value gives 0.
  double GetNumber(const TString& key, double fallback) const;
  // GetNumber truncated toward zero, held to the 32-bit range (NaN gives 0).
  int32_t GetInt(const TString& key, int32_t fallback) const;
  // The script's text of the value (numbers become text; other types "").
  TString GetString(const TString& key, const TString& fallback) const;
  // Booleans as they are, numbers true when not 0; strings and other types
  // give false with a trace line.
  bool GetBool(const TString& key, bool fallback) const;
  // A new handle on the value, whatever its type (the caller owns it); null
  // when the key is missing.
  TLuaTable* GetTable(const TString& key) const;
  TLuaFunction* GetFunction(const TString& key) const;

 private:
  // Pushes the value found for the key and answers true; pushes nothing and
  // answers false when no table of the chain holds it.
  bool Lookup(const TString& key) const;

  const TLuaTable* table_;
};
