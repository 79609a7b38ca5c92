#pragma once
// TText: a window showing a block of marked-up text through a text layout
// (labels, captions, paragraphs, scrolling text). Links in the text press
// the buttons named by their ids.
//
// Style keys: "font" ({name, size, {r, g, b, a}}), "label" (looked up in
// the string table while label translation is on, unless it starts with
// "#" or is a number), "defflags"/"flags" (the layout's alignment),
// "padding" (line spacing), "rotation" with "rotationOriginX",
// "rotationOriginY" and "rotationAlign", and the placement keys.
#include <cstdint>
#include <memory>

#include "engine/foundation/rect.h"
#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "engine/render/text_layout.h"
#include "engine/windows/window.h"

// Runs the command of the button a link names: true when the window is a
// button (and its command ran). The button class installs it; without it
// every named window counts as no button.
using TLinkButtonRunner = bool (*)(TWindow* window);
void SetLinkButtonRunner(TLinkButtonRunner runner);

class TText : public TWindow {
 public:
  // A static text window gets the static flag.
  explicit TText(bool is_static);
  ~TText() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TText"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  void Draw() override;
  // The first line becomes (GetMaxFirstLine + 0.5) x fraction.
  void SetScrollPosition(float fraction, float ignored) override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;

  virtual void SetLabel(const TString& text);
  virtual TString GetLabel() const;

  // Makes the layout and sizes the window; false (no layout) for an empty
  // width or height.
  bool CreateLayout(const TString& label, int32_t width, int32_t height, int32_t flags, const TString& font_name,
                    int32_t font_size, const TVec4& color);
  void SetColor(const TVec4& color);
  void SetRotation(float degrees, int32_t pivot_x, int32_t pivot_y);
  void SetAlpha(float alpha) { alpha_ = alpha; }
  TRect GetTextBounds() const;
  int GetMaxFirstLine() const;
  TTextLayout* GetLayout() const { return layout_.get(); }

 protected:
  std::unique_ptr<TTextLayout> layout_;
  float scale_ = 1.0f;
  float alpha_ = 1.0f;
  int32_t line_spacing_ = 0;
  float scroll_extra_ = 0.5f;
  TString pressed_command_;
};

// The label as the string table gives it while translation is on: "#text"
// is "text", a number stays as written, any other label is looked up.
TString TranslateLabel(const TString& label);
