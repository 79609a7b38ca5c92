/*
 * Keeps the whole log as markup in text_ and brings it to the screen only while drawing. AddLine
 * and SetText change the string and set text_pending_; Draw passes it to the label, then picks the
 * first visible line from the slider. The script handlers bound in the constructor never touch the
 * text: they play a sound and hide the window or move the slider.
 */
#include "game/windows/history_dialog.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/text_layout.h"
#include "engine/windows/slider.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/sound_bank.h"
#include "game/rules/money_text.h"
#include "game/windows/history_text.h"
#include "game/windows/window_parts.h"

HistoryDialog::HistoryDialog() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnLogButtonClose", this, &HistoryDialog::OnLogButtonClose);
    bindings_.Add(L, "OnLogScrollUp", this, &HistoryDialog::OnLogScrollUp);
    bindings_.Add(L, "OnLogScrollDown", this, &HistoryDialog::OnLogScrollDown);
  }
  Hide();
}

HistoryDialog::~HistoryDialog() = default;

TWindow* HistoryDialog::Create() { return new HistoryDialog(); }

TString HistoryDialog::FormatLogMessage(int id, const Player* player, const LogArguments& arguments) const {
  // The leading :: picks the free function; without it the name would find this method again and
  // recurse.
  return ::FormatLogMessage(id, player, arguments);
}

void HistoryDialog::AddLine(const TString& line) {
  WrapParagraph(text_, std::string_view(line.CStr(), static_cast<size_t>(line.Length())));
  text_pending_ = true;
}

void HistoryDialog::SetText(const TString& text) {
  // Takes finished markup: unlike AddLine, nothing is escaped here, so the text should come from
  // WrapParagraph or HistoryReplay.
  text_ = text;
  text_pending_ = true;
}

void HistoryDialog::SetGameTime(uint32_t milliseconds) {
  if (TText* time = FindText("log_timeleft")) {
    time->SetLabel(LocalText("log.gametime", TString(FormatPlayTime(milliseconds).c_str())));
  }
}

void HistoryDialog::Open(uint32_t game_time) {
  SetGameTime(game_time);
  Show();
  // 1 is the end that Draw maps to the last possible first line, so the log opens at its newest
  // lines.
  if (TSlider* slider = FindSlider()) slider->SetValue(1.0f, false);
}

void HistoryDialog::OnLogButtonClose() {
  PlaySound(kCloseSound);
  Hide();
}

void HistoryDialog::Scroll(float step) {
  TSlider* slider = FindSlider();
  if (!slider) return;
  PlaySound(kScrollSound);
  // The sum is not clamped here: from 0.95 a step down asks for 1.05, and Draw limits the value it
  // reads to 0..1.
  slider->SetValue(slider->GetValue() + step, false);
}

void HistoryDialog::Draw() {
  TText* text = FindText("log_text");
  // The label is set before its layout and line count are asked for, so scrolling works on the new
  // text. Without the label the flag stays set and the text waits.
  if (text && text_pending_) {
    text->SetLabel(text_);
    text_pending_ = false;
  }
  TSlider* slider = FindSlider();
  TTextLayout* layout = text ? text->GetLayout() : nullptr;
  if (layout == nullptr || slider == nullptr) return;
  // Whole lines: the text's own scrolling runs half a line past the last
  // first line, which cut the top line in half with the newest lines shown.
  const float last = static_cast<float>(text->GetMaxFirstLine());
  layout->SetFirstLine(std::round(std::clamp(slider->GetValue(), 0.0f, 1.0f) * last));
}

TText* HistoryDialog::FindText(const char* name) {
  TWindow* window = FindChild(name, -1);
  // The type test is what makes the cast valid; a child with the right name but another type
  // counts as missing.
  return window && window->IsKindOf(TText::GetFactory()) ? static_cast<TText*>(window) : nullptr;
}

TSlider* HistoryDialog::FindSlider() {
  TWindow* window = FindChild("log_slider", -1);
  return window && window->IsKindOf(TSlider::GetFactory()) ? static_cast<TSlider*>(window) : nullptr;
}
