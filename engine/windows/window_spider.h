#pragma once
// Visitors of a window's children (TWindow::VisitChildren), built on the
// stack. Visit answers false to stop the walk.
#include <cstdint>

class TWindow;
class TWindowManager;

class TWindowSpider {
 public:
  virtual ~TWindowSpider() = default;
  virtual bool Visit(TWindow* window) = 0;
};

// Sets each window's flags to its flags AND the mask; with recurse, the
// window's children too.
class TWindowClearFlags : public TWindowSpider {
 public:
  TWindowClearFlags(uint32_t mask, bool recurse) : mask_(mask), recurse_(recurse) {}
  bool Visit(TWindow* window) override;

 private:
  uint32_t mask_;
  bool recurse_;
};

// The largest right and bottom edges of the children, starting from the
// visiting window's own width and height.
class GetLargest : public TWindowSpider {
 public:
  GetLargest(int32_t width, int32_t height) : largest_right(width), largest_bottom(height) {}
  bool Visit(TWindow* window) override;

  int32_t largest_right;
  int32_t largest_bottom;
};

// Detaches each child and queues it for destruction.
class ChildrenDelete : public TWindowSpider {
 public:
  ChildrenDelete(TWindow* parent, TWindowManager* manager) : parent_(parent), manager_(manager) {}
  bool Visit(TWindow* window) override;

 private:
  TWindow* parent_;
  TWindowManager* manager_;
};

// Tells every descendant of a popped modal window, children before parents.
class TModalPoppedSpider : public TWindowSpider {
 public:
  bool Visit(TWindow* window) override;
};
