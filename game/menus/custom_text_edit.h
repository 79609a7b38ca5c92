#pragma once
// TCustomTextEdit ("TextEdit"): the engine template's text edit. Its
// layout text is a prompt, cleared by the first key or click, and it can
// show a window (an OK button) only while it holds text.
//
// Style keys: "clearinitial" (false: the prompt is cleared on first use),
// "enablewindow" (the name of the window to show, found below the edit's
// modal window), besides TTextEdit's.
#include "engine/windows/text_edit.h"

class TCustomTextEdit : public TTextEdit {
 public:
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TCustomTextEdit"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TTextEdit::IsKindOf(class_id);
  }

  void Init(TWindowStyle* style) override;
  bool AllowEdit(int kind, char character) override;
  bool OnMouseUp(TPoint point) override;

  // Shows the enable window when the text's length plus the change is at
  // least 1, else hides it.
  void UpdateEnableWindow(int change);

  bool IsInitialCleared() const { return initial_cleared_; }
  void SetInitialCleared(bool cleared) { initial_cleared_ = cleared; }

 private:
  void ClearInitial();

  bool initial_cleared_ = true;
  TString enable_window_;
};
