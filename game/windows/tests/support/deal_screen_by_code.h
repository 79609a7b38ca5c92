#pragma once
// The deal screen built by code, as the shipped layout builds it but
// without the script: the screen, its two side panels (left first) with
// every child they bind, the turn marks, the buttons and the result page,
// post-initialised. For the fuzz target and the benchmark, which run
// without a window manager.
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_style.h"
#include "game/windows/deal/deal_dialog.h"
#include "game/windows/deal/deal_interface_window.h"

namespace deal_screen_by_code {

template <class W>
inline W* AddNamed(TWindow* parent, W* child, const TString& name) {
  child->SetName(name);
  parent->AddChild(child, false);
  return child;
}

inline DealDialog* BuildSide(TWindow* screen) {
  auto* panel = AddNamed(screen, new DealDialog(), "side");
  for (const char* name : {"player_name_text", "player_cashvalue_text", "result_deal_value_text", "cash_million_text",
                           "cash_thousands_text", "cash_amount_text"}) {
    AddNamed(panel, new TText(true), name);
  }
  for (const char* name : {"player_name_panel", "player_avatar", "player_frame", "pop_deal_panel"}) {
    AddNamed(panel, new TImage(true), name);
  }
  for (int i = 0; i < DealDialog::kSlotCount; ++i) {
    AddNamed(panel, new TButton(), TString::Format("btn_add_item_%d", i));
    AddNamed(panel, new TImage(true), TString::Format("img_add_item_%d", i));
    TImage* filled = AddNamed(panel, new TImage(true), TString::Format("btn_tradeitem_%d", i));
    AddNamed(filled, new TImage(true), TString::Format("ico_card_%d", i));
    AddNamed(filled, new TText(true), TString::Format("card_name_text_%d", i));
    AddNamed(filled, new TText(true), TString::Format("card_value_text_%d", i));
    AddNamed(filled, new TButton(), TString::Format("btn_remove_%d", i));
  }
  for (int i = 0; i < DealDialog::kStepButtonCount; ++i) {
    AddNamed(panel, new TButton(), TString::Format("btn_UpDown_Deal_%d", i));
  }
  for (int i = 0; i < DealDialog::kPickerIconCount; ++i) {
    AddNamed(panel, new TButton(), TString::Format("ico_pop_card_%d", i));
  }
  TWindowStyle style(nullptr);
  panel->PostInit(&style);
  return panel;
}

// Owned by the caller.
inline DealInterfaceWindow* BuildScreen() {
  auto* screen = new DealInterfaceWindow();
  BuildSide(screen);
  BuildSide(screen);
  for (const char* side : {"left", "right"}) {
    for (const char* stem : {"arrow", "offer_panel"}) AddNamed(screen, new TImage(true), TString(stem) + "_" + side);
    for (const char* stem : {"btn_offer", "btn_cancel", "btn_accept", "btn_refuse", "btn_counter"}) {
      AddNamed(screen, new TButton(), TString(stem) + "_" + side);
    }
    for (const char* stem : {"btn_offer_disabled", "btn_accept_disabled", "btn_counter_disabled"}) {
      AddNamed(screen, new TImage(true), TString(stem) + "_" + side);
    }
  }
  AddNamed(screen, new TText(true), "result_deal_text");
  AddNamed(screen, new TButton(), "btn_ok_result_deal");
  AddNamed(screen, new TImage(true), "deal_result");
  TWindowStyle style(nullptr);
  screen->PostInit(&style);
  return screen;
}
}  // namespace deal_screen_by_code
