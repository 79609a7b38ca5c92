/*
 * Run makes two walks over the parent's children, and pass_ tells Visit whether it is looking for
 * the group's start or clearing its members.
 */
#include "engine/windows/radio_button_spider.h"

#include "engine/windows/button.h"
#include "engine/windows/window.h"

bool TRadioButtonSpider::Visit(TWindow* window) {
  const bool begins_group = (window->GetFlags() & kWindowBeginGroup) != 0;
  if (pass_ == 0) {
    if (begins_group) group_start_ = window;
    if (window != button_) return true;
    found_button_ = true;
    return false;
  }
  if (!in_group_) {
    if (window != group_start_) return true;
    in_group_ = true;
  } else if (begins_group) {
    // For children A, B, C, D where A and C begin groups, running for B clears A and stops at C.
    return false;
  }
  TButton* other = TButton::Cast(window);
  if (other && other != button_) other->SetToggleState(false);
  return true;
}

void TRadioButtonSpider::Run(TWindow* parent) {
  pass_ = 0;
  group_start_ = nullptr;
  found_button_ = false;
  parent->VisitChildren(*this, true);
  if (!group_start_ || !found_button_) return;
  pass_ = 1;
  in_group_ = false;
  parent->VisitChildren(*this, true);
}
