#pragma once
// TRadioButtonSpider: turns off the other buttons of a radio button's group.
//
// A group runs from a window with the begin-group flag (kWindowBeginGroup)
// to the next one, in the order the windows were added to their parent.
// Pass 0 walks from the first added child to the button and records the
// last begin-group window on the way (the button itself counts); pass 1
// walks the group from there and turns off every other button in it.
// Without a group start, or when the button is not among the parent's
// children, nothing is turned off.
#include "engine/windows/window_spider.h"

class TButton;
class TWindow;

class TRadioButtonSpider : public TWindowSpider {
 public:
  explicit TRadioButtonSpider(TButton* button) : button_(button) {}
  bool Visit(TWindow* window) override;

  // Both passes over the parent's children.
  void Run(TWindow* parent);

 private:
  int pass_ = 0;
  bool in_group_ = false;
  bool found_button_ = false;
  TWindow* group_start_ = nullptr;
  TButton* button_;
};
