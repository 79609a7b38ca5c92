#pragma once
// ConfirmDialog: the yes/no/cancel question with fixed texts of its layout
// ("resigndialog": give up the game?). A button stores its answer; the
// caller polls it and hides the dialog. Opening clears the old answer.
//
// Main thread only.
#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/view_interfaces/dialog_interfaces.h"

class ConfirmDialog : public TWindow, public ConfirmDialogInterface {
 public:
  ConfirmDialog();
  ~ConfirmDialog() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "ConfirmDialog"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;

  // ConfirmDialogInterface.
  void Show() override;
  void Hide() override { TWindow::Hide(); }
  bool IsShown() const override { return TWindow::IsShown(); }
  int GetResult() const override { return result_; }

  // The script functions; none closes the dialog.
  void OnYes() { result_ = kYes; }
  void OnNo() { result_ = kNo; }
  void OnCancel() { result_ = kCancel; }

 private:
  int result_ = kNoAnswer;
  TScriptBindings bindings_;
};
