#pragma once
// The desktop's clipboard, as UTF-8 text.
#include <string>

class TClipboard {
 public:
  virtual ~TClipboard() = default;
  // Replaces the clipboard's content; false when the clipboard cannot be
  // reached. The text ends at its first zero byte.
  virtual bool SetText(const std::string& text) = 0;
  // The clipboard's text; empty when there is none or it cannot be reached.
  virtual std::string GetText() = 0;
};

// The clipboard of the window system; needs the main window's video
// subsystem to be up.
class TSdlClipboard : public TClipboard {
 public:
  bool SetText(const std::string& text) override;
  std::string GetText() override;
};
