/*
 * Binds text children and formats labels for the build panels; a child that fails to bind comes
 * back null, and SetPanelText then does nothing, so callers need no checks.
 */
#include "game/windows/build/panel_texts.h"

#include "engine/windows/text.h"
#include "game/base/log_message.h"
#include "game/windows/window_parts.h"

TText* BindPanelText(TWindow* panel, const char* owner, const char* name) {
  return BindTypedChild<TText>(panel, owner, name);
}

void SetPanelText(TText* text, const TString& label) {
  if (text) text->SetLabel(label);
}

TString SpacedCountText(int count) { return TString::Format("x %d", count); }

TString TightCountText(int count) { return TString::Format("x%d", count); }

TString PanelMoneyText(const char* label, int32_t thousands) { return LocalText(label, MoneyText(thousands)); }
