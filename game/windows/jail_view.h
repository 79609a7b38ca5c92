#pragma once
// JailView: the jail's choices and pictures ("jailview"). Mode 0 offers a
// jailed human the choice (throw for a double, pay bail, use a card); modes
// 1 and 2 show the go-to-jail or the just-visiting picture until a press on
// it; mode 3 is idle. A choice or a press on the picture ends the view
// (mode 3); the command then reads the chosen flag.
//
// The pictures are sprite groups of the style's tables "gotojail" and
// "justvisiting", drawn at the window's origin.
//
// Main thread only.
#include <cstdint>

#include "engine/script/script_bindings.h"
#include "engine/windows/window.h"
#include "game/base/asset_group.h"
#include "game/view_interfaces/choice_view_interfaces.h"

class TText;

class JailView : public TWindow, public JailViewInterface {
 public:
  enum Mode : int32_t { kChoosing = 0, kGoToJail = 1, kJustVisiting = 2, kIdle = 3 };

  JailView();
  ~JailView() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "JailView"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;
  void Draw() override;
  // In modes 1 and 2 a press on the shown picture ends the view (handled).
  bool OnMouseDown(TPoint point) override;

  // JailViewInterface.
  void SetMode(int mode, bool card_usable, int turns_left) override;
  void End() override;
  // The chosen flags as kJailPayBail | kJailThrowDice | kJailUseCard bits.
  int GetResult() const override;

  // The script functions.
  void OnDouble();
  void OnPayBail();
  void OnUseCard();

  int32_t GetMode() const { return mode_; }
  AssetGroup& GetGoToJailPictures() { return go_to_jail_; }
  AssetGroup& GetJustVisitingPictures() { return just_visiting_; }

 private:
  // The group mode 1 or 2 shows, else null.
  AssetGroup* ShownGroup();

  int32_t mode_ = kIdle;
  TWindow* panel_ = nullptr;
  TText* turns_text_ = nullptr;
  TWindow* card_button_ = nullptr;
  AssetGroup go_to_jail_;
  AssetGroup just_visiting_;
  bool pay_bail_ = false;
  bool double_ = false;
  bool use_card_ = false;
  TScriptBindings bindings_;
};
