#pragma once
// TWindow: a node of the engine's window tree and the base of every window
// of the engine and the game.
//
// A window has a parent (not owning), an ordered list of children (owning;
// the front is the topmost, the most recently added), a rectangle in its
// parent's coordinates, a name, a flags word and a serial id. It is
// configured from a script table (TWindowStyle), places itself in its parent
// through the kCenter/kMax coordinate encoding, draws itself and its
// children through the renderer, routes platform events to its handlers with
// bubbling towards its modal window, delivers messages up the same chain,
// and can run an animation task on its modal window's clock.
//
// The virtual operations keep the order of the system's 28 slots, reserved
// ones included, so that every window class overrides the same table.
//
// Windows are normally destroyed by the window manager at the next event
// (TWindowManager::DestroyWindow), after being detached from their parent.
// Geometry saturates at the ends of the 32-bit range: every number may come
// from a script.
#include <cstdint>
#include <list>

#include "engine/foundation/event.h"
#include "engine/foundation/rect.h"
#include "engine/foundation/tstring.h"

class TMessage;
class TModalWindow;
class TWindow;
class TWindowAnim;
class TWindowSpider;
class TWindowStyle;

// A window factory; its address is also the class identity of the windows
// it makes. Classes that cannot be made by name have an identity function of
// the same type that makes nothing (it answers null).
using TWindowFactory = TWindow* (*)();

// The flags word. Bits 0 to 7 belong to the class (written by constructors
// and the button's Init); SetFlags changes only bits 8 to 15.
enum TWindowFlag : uint32_t {
  kWindowModal = 0x1,        // a TModalWindow: bubbling of events and messages ends here
  kWindowTakesFocus = 0x2,   // a press on it or inside it makes it the focus window
  kWindowStatic = 0x4,       // image windows and static text windows; read by nobody
  kWindowBeginGroup = 0x8,   // begins a radio-button group
  kWindowShown = 0x100,      // drawn and hit-tested
  kWindowRefreshed = 0x400,  // cleared by every frame's refresh pass
  kWindowOpaque = 0x800,     // opaque and covering
};

// The coordinate encoding of layouts, relative to the parent.
inline constexpr int32_t kPlaceCenter = 80000;
inline constexpr int32_t kPlaceMax = 160000;

// The "align" bits of a layout.
enum TAlignBit : int32_t {
  kHAlignCenter = 1,
  kHAlignRight = 2,
  kVAlignCenter = 4,
  kVAlignBottom = 8,
};

enum class TAxis { kHorizontal, kVertical };

class TWindow {
 public:
  using ChildList = std::list<TWindow*>;

  TWindow();

  // [Slots 1 to 28, in order.]
  virtual const char* GetClassName() const { return "TWindow"; }
  // True for this class's identity; subclasses test their own and then call
  // their base's.
  virtual bool IsKindOf(TWindowFactory class_id) const { return class_id == GetFactory(); }
  virtual ~TWindow();
  // Called when attached with activation, pushed as a modal window or set as
  // the root; false refuses the attachment.
  virtual bool Activate() { return true; }
  virtual bool ReservedSlot5() { return false; }
  virtual void Init(TWindowStyle* style);
  // After the window's children were built.
  virtual void PostInit(TWindowStyle* style);
  // The window's own content, in its own coordinates.
  virtual void Draw() {}
  // Drawn after the children.
  virtual void PostDraw() {}
  virtual bool AddChild(TWindow* child, bool activate);
  virtual void RemoveChild(TWindow* child);
  // Called on every descendant of a popped modal window, children first.
  virtual void OnModalClosed() {}
  virtual void SetScrollPosition(float vertical, float horizontal) {
    (void)vertical;
    (void)horizontal;
  }
  virtual bool OnMessage(TMessage* message) {
    (void)message;
    return false;
  }
  // The animation tick; true keeps the animation running.
  virtual bool Update() { return false; }
  // The input handlers answer true when they handled the event; points are
  // in the window's own coordinates.
  virtual bool OnMouseDown(TPoint point) {
    (void)point;
    return false;
  }
  // code: a TMouseButtonCode.
  virtual bool OnMouseButton(TPoint point, int code) {
    (void)point;
    (void)code;
    return false;
  }
  virtual bool OnMouseUp(TPoint point) {
    (void)point;
    return false;
  }
  virtual bool OnMouseMove(TPoint point) {
    (void)point;
    return false;
  }
  // The pointer left a tracking window, a modal window was pushed over it,
  // or the mouse left the application window.
  virtual bool OnMouseLeave() { return false; }
  virtual bool ReservedSlot21() { return false; }
  virtual bool OnChar(char character) {
    (void)character;
    return false;
  }
  // The UTF-8 text of one character.
  virtual bool OnText(TString text) {
    (void)text;
    return false;
  }
  // key: the engine key code as a signed byte (TEngineKey); modifiers: the
  // TEventModifier bits.
  virtual bool OnKeyDown(int8_t key, int modifiers) {
    (void)key;
    (void)modifiers;
    return false;
  }
  virtual bool OnKeyUp(int8_t key) {
    (void)key;
    return false;
  }
  virtual bool OnMouseHover(TPoint point) {
    (void)point;
    return false;
  }
  // The window became the focus window.
  virtual void OnFocus(TWindow* previous_focus) { (void)previous_focus; }
  virtual void ReservedSlot28(void* argument) { (void)argument; }

  // [Identity]
  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  void SetName(const TString& name) { name_ = name; }
  const TString& GetName() const { return name_; }
  int32_t GetId() const { return id_; }
  // The id as "%8x": names modal windows in close messages.
  TString GetIdString() const;

  // [Tree]
  // Sets the link only (the parent's list is not touched); answers the
  // previous parent.
  TWindow* SetParent(TWindow* parent);
  TWindow* GetParent() const { return parent_; }
  const ChildList& GetChildren() const { return children_; }
  bool IsAncestorOf(const TWindow* window) const;
  // Visits the children front to back (or back to front) until the spider
  // answers false. The next child is taken before each visit, so a visit may
  // unlink the visited child.
  void VisitChildren(TWindowSpider& spider, bool reverse);
  // The window itself when the name matches, else depth first through the
  // children front to back, depth levels deep (-1: no limit).
  TWindow* FindChild(const TString& name, int depth);
  // The first child from start to the back that is shown (up to its modal
  // window) and holds the point; the window itself when none does.
  TWindow* ChildAtPoint(TPoint point, ChildList::const_iterator start);
  TWindow* ChildAtPoint(TPoint point) { return ChildAtPoint(point, children_.cbegin()); }
  // The deepest window under the point, depth levels deep: null for depth 0,
  // never null for -1. The window's own rectangle is not tested.
  TWindow* FindWindowAt(TPoint point, int depth);
  // Grows (never shrinks) to the children's largest right and bottom edges.
  void FitToChildren();
  // Removes every child and queues it for destruction.
  void DeleteChildren();

  // [Geometry]
  const TRect& GetRect() const { return rect_; }
  int32_t GetWidth() const { return RectWidth(rect_); }
  int32_t GetHeight() const { return RectHeight(rect_); }
  TRect GetClientRect() const { return TRect{0, 0, GetWidth(), GetHeight()}; }
  // The rectangle in the root window's coordinates.
  TRect GetScreenRect() const;
  // Each converts the point in place and returns it.
  TPoint& ClientToScreen(TPoint& point) const;
  TPoint& ScreenToClient(TPoint& point) const;
  TPoint& LocalToParent(TPoint& point) const;
  TPoint& ParentToLocal(TPoint& point) const;
  // Both request a redraw. SetSize also tells the modal ancestor whether the
  // window now covers the screen.
  void SetPosition(int32_t x, int32_t y);
  void SetSize(int32_t width, int32_t height);

  // [Flags]
  uint32_t GetFlags() const { return flags_; }
  // Takes bits 8 to 15 of the argument; requests a redraw when the shown bit
  // changed; tells the modal ancestor whether the window covers it.
  void SetFlags(uint32_t flags);
  // SetFlags(GetFlags() & mask) on the window and, with recurse, on its
  // subtree, parents before children, as VisitChildren walks it. A call
  // that would change nothing (the flags and every covering set up the
  // modal chain already as it would leave them) is skipped: the frame's
  // refresh pass goes over every window.
  void ClearFlags(uint32_t mask, bool recurse);
  // Counts the changes that the refresh pass reads (the parent links and
  // child lists, sizes, the opaque and refreshed bits, covering sets): while
  // it stands still, a second pass over the same root would change nothing.
  // Subclasses write flags_ directly only in their constructors, before the
  // window is attached.
  static uint64_t GetRefreshRevision() { return refresh_revision_; }
  bool IsShown() const { return (flags_ & kWindowShown) != 0; }
  void Show() { SetFlags(flags_ | kWindowShown); }
  void Hide() { SetFlags(flags_ & ~uint32_t{kWindowShown}); }
  // The nearest modal ancestor, starting at the parent, when it is a
  // TModalWindow.
  TModalWindow* GetModalParent() const;
  // Shown, and so is every ancestor up to the first modal window.
  bool IsShownUpToModal() const;

  // [Placement]
  // Reads "x", "y", "w", "h" and "align" and places the window in its parent.
  void ApplyPlacement(TWindowStyle* style);
  // One axis of a placement: position and size, both possibly encoded, are
  // resolved against the parent's extent along the axis.
  void AlignCoordinate(int32_t& position, int32_t& size, TAxis axis, bool centre, bool far,
                       bool keep_negative) const;
  static int64_t ResolveCoordinate(int64_t position, int64_t extent, int64_t size, bool keep_negative);
  static void ResolveExtent(int64_t& position, int64_t extent, int64_t& size);

  // [Animation]
  // The window's animation task, made on first use on the task list and
  // clock of the window's modal host (itself, or its modal ancestor); null
  // when there is no host. It stays stopped until started.
  TWindowAnim* GetAnimation();
  // Each tick calls Update; a false answer ends the task.
  void StartAnimation(int32_t interval, bool repeat, bool relative, bool catch_up);
  void DetachAnimation();

  // [Messages, events and drawing]
  // Delivers a message now: up the parent chain to the modal window, then
  // to its focus child, then to the window script.
  void SendMessage(TMessage* message);
  // Routes one event whose point is in this window's coordinates;
  // focus_taken: a window on the way already took the focus.
  bool HandleEvent(const TEvent& event, bool focus_taken);
  // Draws the window and its non-modal subtree; false when hidden.
  bool DrawWindow();

 protected:
  // Counts a change that the refresh pass reads.
  static void NoteRefreshChange() { ++refresh_revision_; }

  uint32_t flags_ = kWindowShown;

 private:
  friend class TWindowAnim;

  // Whether the window covers the modal window as SetFlags judges it.
  bool CoversModal(const TModalWindow& modal) const;
  // Whether SetFlags with the window's own flags would leave its modal
  // parent as it is (the chain above that aside).
  bool IsSettledIn(const TModalWindow& modal) const;
  // Whether SetFlags on the modal window with its own flags would change
  // nothing: each modal window up the chain is settled in its own parent.
  static bool IsModalChainSettled(const TModalWindow* modal);
  // ClearFlags below a known modal parent; chain_settled: SetFlags on the
  // modal parent with its own flags would change nothing.
  void ClearFlagsBelow(uint32_t mask, bool recurse, TModalWindow* modal, bool chain_settled);

  static inline uint64_t refresh_revision_ = 0;
  TWindow* parent_ = nullptr;
  ChildList children_;
  TRect rect_;
  TString name_;
  int32_t id_;
  TWindowAnim* animation_ = nullptr;
};
