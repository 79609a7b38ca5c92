#pragma once
// The process-wide configuration settings: one map of text keys to text
// values, ordered by TString comparison (so keys are case-sensitive).
// Booleans are written "1" and "0". Main thread only: the map has no lock.
//
// Writes come, the last one winning, from the game's engine set-up, the
// platform's defaults and "settings.xml", the values the start-up derives,
// the command line's "options=" pairs, and anything written while the game
// runs.
#include <cstdint>
#include <functional>

#include "engine/foundation/tstring.h"

// The stored value, or default_value when the key is absent. Never fails.
TString GetConfig(const TString& key, const TString& default_value = TString());

// Grows with every write to the settings (and their clearing).
uint64_t GetConfigRevision();

namespace config_detail {
// The revision itself, read inline by TCachedSetting on every draw call.
inline uint64_t revision = 1;
}  // namespace config_detail

// One setting read where it is read very often (every draw call): the map
// is searched again only after the settings were written.
class TCachedSetting {
 public:
  explicit TCachedSetting(const char* key) : key_(key) {}
  // GetConfig(key).
  const TString& Get() {
    if (revision_ != config_detail::revision) Reload();
    return value_;
  }
  // GetSettingBool(key).
  bool IsOn() {
    if (revision_ != config_detail::revision) Reload();
    return on_;
  }
  // Get().ToInt().
  int ToInt() {
    if (revision_ != config_detail::revision) Reload();
    return int_;
  }

 private:
  void Reload();

  TString key_;
  TString value_;
  uint64_t revision_ = 0;
  bool on_ = false;
  int int_ = 0;
};

// The setting read as a decimal integer: true when not 0; an absent or
// non-numeric setting is false. The script function "IsEnabled".
bool GetSettingBool(const TString& key);

// Stores the value (replacing any earlier one), then: for "encryptionkey" and
// "cheatcode" recomputes the developer mode; for "legacylinewrap" switches the
// text layout's legacy line wrapping on, whatever the value; and hands the
// write to the setting-changed handler when one is installed.
void SetConfig(const TString& key, const TString& value);

// The developer mode: when "cheatcode" and "encryptionkey" are both set, the
// code is deciphered with the key and compared with "computerid"; "cheatmode"
// becomes "1" on equality with a non-empty id and "0" otherwise (written
// directly, not through SetConfig). When either is empty, "cheatmode" stays
// as it was.
void UpdateCheatMode();

// The platform's reaction to every write ("vsync", "viewportscale"). The
// platform installs it when it is constructed and removes it (an empty
// function) when it is destroyed; writes made without one reach no platform.
using TSettingChangedHandler = std::function<void(const TString& key, const TString& value)>;
void SetSettingChangedHandler(TSettingChangedHandler handler);

// Whether "legacylinewrap" has been written in this run; read by the text
// layout.
bool IsLegacyLineWrapOn();

// Empties the map (the platform's destructor; tests). The legacy line wrap
// stays on once switched on, as it does for the rest of a run.
void ClearConfig();
