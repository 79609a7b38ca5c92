#include "engine/foundation/config.h"

#include <cstdlib>
#include <map>

#include "engine/foundation/cipher.h"

namespace {

std::map<TString, TString>& Settings() {
  static std::map<TString, TString> settings;
  return settings;
}

TSettingChangedHandler& ChangedHandler() {
  static TSettingChangedHandler handler;
  return handler;
}

bool g_legacy_line_wrap = false;

}  // namespace

uint64_t GetConfigRevision() { return config_detail::revision; }

void TCachedSetting::Reload() {
  value_ = GetConfig(key_);
  on_ = std::strtol(value_.CStr(), nullptr, 10) != 0;
  int_ = value_.ToInt();
  revision_ = config_detail::revision;
}

TString GetConfig(const TString& key, const TString& default_value) {
  const auto& settings = Settings();
  auto it = settings.find(key);
  return it == settings.end() ? default_value : it->second;
}

bool GetSettingBool(const TString& key) {
  // strtol, not atoi: the same reading of ordinary text without atoi's
  // undefined result for numbers out of range.
  return std::strtol(GetConfig(key).CStr(), nullptr, 10) != 0;
}

void SetConfig(const TString& key, const TString& value) {
  Settings()[key] = value;
  ++config_detail::revision;
  if (key == TString("encryptionkey") || key == TString("cheatcode")) UpdateCheatMode();
  if (key == TString("legacylinewrap")) g_legacy_line_wrap = true;
  // Copied so that a handler that replaces itself does not run destroyed.
  TSettingChangedHandler handler = ChangedHandler();
  if (handler) handler(key, value);
}

void UpdateCheatMode() {
  auto& settings = Settings();
  ++config_detail::revision;
  // Reading through operator[] leaves empty entries for absent keys, as the
  // scripts that list the settings have always seen.
  const TString code = settings["cheatcode"];
  const TString key = settings["encryptionkey"];
  const TString computer_id = settings["computerid"];
  if (code.IsEmpty() || key.IsEmpty()) return;
  TCipher cipher(key);
  TString plain;
  const bool ok = cipher.DecryptString(code, plain);
  // An unset computer id matches nothing, not the code of an empty text.
  settings["cheatmode"] = (ok && !computer_id.IsEmpty() && plain == computer_id) ? "1" : "0";
}

void SetSettingChangedHandler(TSettingChangedHandler handler) { ChangedHandler() = std::move(handler); }

bool IsLegacyLineWrapOn() { return g_legacy_line_wrap; }

void ClearConfig() {
  Settings().clear();
  ++config_detail::revision;
}
