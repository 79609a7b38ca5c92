#pragma once
// TRulesMenu ("RulesMenu", instance "rulesmenu"; the in-game variant has
// the style's "ingame" true): a rules page "rules.text" scrolled by
// "rules.slider" and the arrows "btn_arrowup"/"btn_arrowdown", and six
// topic buttons "rules_btn_1".."6" whose commands set the page. The scroll
// controls show only for a page that overflows its window.
#include "engine/script/script_bindings.h"
#include "game/menus/menu_window.h"

class TRulesMenu : public MenuWindow {
 public:
  static constexpr int kCancelSound = 79;
  static constexpr int kScrollSound = 87;
  static constexpr float kScrollStep = 0.1f;
  static constexpr int kTopics = 6;

  TRulesMenu();
  ~TRulesMenu() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TRulesMenu"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || MenuWindow::IsKindOf(class_id);
  }

  void PostInit(TWindowStyle* style) override;
  // The page follows the slider on every redraw.
  void Draw() override;
  // Opens on the first topic.
  void Show() override;

  // [Script functions]
  void Return();
  void ScrollUp();
  void ScrollDown();
  // The page back at its top; the scroll controls only when it overflows.
  void OnRulesTopicBtn();

  bool IsInGame() const { return in_game_; }

 private:
  void Scroll(float step);

  bool in_game_ = false;
  TScriptBindings bindings_;
};
