/*
 * Keeps what callers hand to the desktop services in public fields, which a test also sets to
 * shape the answers.
 */
#pragma once
// In-memory stand-ins for the desktop services: the clipboard, the web-page
// opener and raise requests from a second start.
#include <string>
#include <vector>

#include "engine/platform/clipboard.h"
#include "engine/platform/single_instance.h"
#include "engine/platform/url_launcher.h"

class TFakeClipboard : public TClipboard {
 public:
  bool SetText(const std::string& value) override {
    if (unavailable) return false;
    // The text ends at the first NUL; without one, find returns npos and substr keeps the whole
    // string.
    text = value.substr(0, value.find('\0'));
    return true;
  }
  std::string GetText() override { return unavailable ? std::string() : text; }

  std::string text;
  bool unavailable = false;
};

class TFakeUrlLauncher : public TUrlLauncher {
 public:
  bool Open(const std::string& address) override {
    if (!IsWebAddress(address)) return false;
    opened.push_back(address);
    return true;
  }
  std::vector<std::string> opened;
};

class TFakeRaiseRequests : public TRaiseRequests {
 public:
  bool TakeRaiseRequest() override {
    bool asked = pending > 0;
    // One take clears every waiting request: with pending at 3, the first call returns true and
    // the next false.
    if (asked) pending = 0;
    return asked;
  }
  int pending = 0;
};
