/*
 * Works one strategy combo: its list opens and closes, and a picked index becomes the caption
 * shown. The captions are kept when they are set, and a choice is shown from that copy, so they
 * must be set first.
 */
#include "game/menus/strategy_drop_down.h"

#include "engine/windows/button.h"
#include "engine/windows/text.h"
#include "game/menus/menu_lookup.h"

TWindow* StrategyDropDown::Create() { return new StrategyDropDown(); }

void StrategyDropDown::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  if (TWindow* panel = FindChild("panel", -1)) menus::SetShown(panel, !panel->IsShown());
}

void StrategyDropDown::ShowPanel(bool show) { menus::SetShown(FindChild("panel", -1), show); }

bool StrategyDropDown::IsPanelShown() {
  TWindow* panel = FindChild("panel", -1);
  return panel && panel->IsShown();
}

void StrategyDropDown::SetChoices(const std::vector<std::string>& texts) {
  choice_texts_ = texts;
  for (int i = 0; i < kChoices && i < static_cast<int>(texts.size()); ++i) {
    // Buttons count from 1: texts[0] labels "choice1_text".
    if (TButton* button = FindTyped<TButton>(this, TString::Format("choice%d_text", i + 1))) {
      button->SetLabel(texts[i].c_str());
    }
  }
}

void StrategyDropDown::SetChoice(int index) {
  // With three captions, -1 and 3 both become 0.
  if (index < 0 || index >= static_cast<int>(choice_texts_.size())) index = 0;
  choice_ = index;
  if (choice_texts_.empty()) return;
  menus::SetText(FindTyped<TText>(this, "selected_text"), choice_texts_[index].c_str());
}
