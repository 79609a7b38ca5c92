/*
 * Shows a rules page whose scroll position comes from a slider. The arrows and the topic handler
 * change only the slider, and Draw copies its value to the page at each redraw. A topic change
 * puts the slider back to 0 and then decides from the page's length whether the scroll controls
 * show.
 */
#include "game/menus/rules_menu.h"

#include "engine/render/text_layout.h"
#include "engine/windows/button.h"
#include "engine/windows/slider.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"
#include "game/base/sound_bank.h"
#include "game/menus/menu_leave.h"
#include "game/menus/menu_lookup.h"

namespace {

constexpr int32_t kCentredLabel = kHAlignCenter | kVAlignCenter;

}  // namespace

TRulesMenu::TRulesMenu() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "Return", this, &TRulesMenu::Return);
    bindings_.Add(L, "ScrollUp", this, &TRulesMenu::ScrollUp);
    bindings_.Add(L, "ScrollDown", this, &TRulesMenu::ScrollDown);
    bindings_.Add(L, "OnRulesTopicBtn", this, &TRulesMenu::OnRulesTopicBtn);
  }
  Hide();
}

TRulesMenu::~TRulesMenu() { bindings_.RemoveAll(); }

TWindow* TRulesMenu::Create() { return new TRulesMenu(); }

void TRulesMenu::PostInit(TWindowStyle* style) {
  in_game_ = style->GetBool("ingame", false);
  if (in_game_) {
    // The base is named to pass over this class's own Show, which would also press the first topic
    // button.
    TWindow::Show();
    OnRulesTopicBtn();
  } else {
    Hide();
  }
  for (int topic = 1; topic <= kTopics; ++topic) {
    TWindow* button = menus::AnyMenuChild(this, TString::Format("rules_btn_%d", topic));
    TText* label = menus::MenuChild<TText>(button, "label");
    if (label && label->GetLayout()) label->GetLayout()->SetFlags(kCentredLabel);
  }
  MenuWindow::PostInit(style);
}

void TRulesMenu::Show() {
  // The press comes before OnRulesTopicBtn because the button's command sets the page, and the
  // overflow has to be measured on that page.
  if (TButton* first = menus::MenuChild<TButton>(this, "rules_btn_1")) first->Press();
  OnRulesTopicBtn();
  MenuWindow::Show();
}

void TRulesMenu::Draw() {
  TText* page = FindTyped<TText>(this, "rules.text");
  TSlider* slider = FindTyped<TSlider>(this, "rules.slider");
  if (page && slider) page->SetScrollPosition(slider->GetValue(), 0.0f);
}

void TRulesMenu::Return() {
  PlaySound(kCancelSound);
  menus::LeaveScreen(this, in_game_);
}

void TRulesMenu::Scroll(float step) {
  TSlider* slider = FindTyped<TSlider>(this, "rules.slider");
  if (!slider) return;
  PlaySound(kScrollSound);
  // With a step of 0.1, a slider at 0.5 goes to 0.6 for down and 0.4 for up; the page follows at
  // the next Draw.
  slider->SetValue(slider->GetValue() + step, false);
}

void TRulesMenu::ScrollUp() { Scroll(-kScrollStep); }
void TRulesMenu::ScrollDown() { Scroll(kScrollStep); }

void TRulesMenu::OnRulesTopicBtn() {
  TSlider* slider = menus::MenuChild<TSlider>(this, "rules.slider");
  if (slider) slider->SetValue(0.0f, false);
  TText* page = menus::MenuChild<TText>(this, "rules.text");
  const bool overflows = page && page->GetMaxFirstLine() > 0;
  menus::SetShown(slider, overflows);
  menus::SetShown(menus::AnyMenuChild(this, "btn_arrowup"), overflows);
  menus::SetShown(menus::AnyMenuChild(this, "btn_arrowdown"), overflows);
}
