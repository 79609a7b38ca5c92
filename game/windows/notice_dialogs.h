#pragma once
// The notices of the game screen: what a space did (Go, free parking, go to
// jail, just visiting), each dismissed by one left press anywhere on it.
// The command that opened a notice polls its clicked flag and hides it.
// The layout gives each its look; the classes add only the click.
//
// Main thread only.
#include "engine/windows/window.h"
#include "game/view_interfaces/dialog_interfaces.h"

class BasicDialog : public TWindow, public NoticeDialogInterface {
 public:
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "BasicDialog"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  // Starts hidden.
  void PostInit(TWindowStyle* style) override;
  // Any press on the dialog is the click, and is handled.
  bool OnMouseDown(TPoint point) override;

  // NoticeDialogInterface. Show clears the clicked flag.
  void Show() override;
  void Hide() override { TWindow::Hide(); }
  bool IsShown() const override { return TWindow::IsShown(); }
  bool IsClicked() const override { return clicked_; }

 protected:
  void SetClicked() { clicked_ = true; }

 private:
  bool clicked_ = false;
};

// One notice type per space; each only names itself.
template <const char* kName>
class NoticeDialog : public BasicDialog {
 public:
  static TWindow* Create() { return new NoticeDialog(); }
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return kName; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || BasicDialog::IsKindOf(class_id);
  }
};

inline constexpr char kFreeParkingDialogName[] = "FreeParkingDialog";
inline constexpr char kGoDialogName[] = "GoDialog";
inline constexpr char kGoToJailDialogName[] = "GoToJailDialog";
inline constexpr char kJustVisitingDialogName[] = "JustVisitingDialog";
using FreeParkingDialog = NoticeDialog<kFreeParkingDialogName>;
using GoDialog = NoticeDialog<kGoDialogName>;
using GoToJailDialog = NoticeDialog<kGoToJailDialogName>;
using JustVisitingDialog = NoticeDialog<kJustVisitingDialogName>;
