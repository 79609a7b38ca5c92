#pragma once
// TTextEdit: a one-line input field on a text window. It keeps its own
// UTF-8 text and caret, filters what may be typed (AllowEdit and
// InsertCharacter, which subclasses override), masks passwords, blinks its
// caret every 800 ms on its dialog's clock, moves between the edits of its
// dialog with Tab (its tab group) and pastes from the clipboard. Every
// change posts kTextEditChanged named with the edit's name.
//
// The text is shown as markup with every "<" and "\" escaped, so typed
// text never opens a tag; GetLabel gives the text as typed.
//
// Style keys (besides the text window's; "label" is the initial text and is
// never translated): "password", "length" (10), "ignore", "utf8".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/clock.h"
#include "engine/windows/text.h"

// Edit kinds for AllowEdit and InsertCharacter.
enum TEditKind : int {
  kEditInsert = 0,
  kEditDeleteOrMove = 1,
  kEditEnter = 2,
  kEditTab = 3,
  kEditPaste = 4,
  kEditRefused = 5,  // a notification; the answer is not used
};

inline constexpr uint32_t kCaretBlinkMs = 800;

class TTextEdit : public TText {
 public:
  TTextEdit();
  ~TTextEdit() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TTextEdit"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TText::IsKindOf(class_id);
  }

  bool Activate() override;
  void Init(TWindowStyle* style) override;
  void Draw() override;
  // The caret blink; keeps the animation running.
  bool Update() override;
  bool OnChar(char character) override;
  bool OnText(TString text) override;
  bool OnKeyDown(int8_t key, int modifiers) override;
  void SetLabel(const TString& text) override;
  TString GetLabel() const override { return TString(text_.c_str()); }

  // The base filter. character: the byte, a blank for code points of 0x80
  // and above.
  virtual bool AllowEdit(int kind, char character);
  virtual bool InsertCharacter(int kind, uint32_t code_point);

  void SetPassword(bool on);
  void SetUtf8(bool on) { utf8_ = on; }
  void SetIgnored(const TString& characters) { ignored_ = characters.CStr(); }
  void SetMaxLength(int32_t length) { max_length_ = length; }
  int32_t GetCaret() const { return caret_; }
  TClock* GetBlinkClock() { return &blink_clock_; }
  // The edits of this edit's dialog in the order they joined; empty before
  // it joined.
  std::vector<TTextEdit*> GetTabGroup() const { return tab_group_ ? *tab_group_ : std::vector<TTextEdit*>(); }

  // Joins the tab group of the first other edit of the modal ancestor's
  // subtree that has one, else starts one; starts the caret blink. Nothing
  // happens once joined or without a modal ancestor.
  void JoinTabGroup();

 private:
  using TabGroup = std::vector<TTextEdit*>;

  // The shown text (escaped or masked, with the caret tag while it shows)
  // goes to the text window.
  void UpdateDisplay();
  void ReportRefusal(uint32_t code_point);
  // Byte positions of the character boundaries around the caret.
  int32_t PreviousBoundary(int32_t pos) const;
  int32_t NextBoundary(int32_t pos) const;
  bool Paste();
  void PostChanged();

  int32_t max_length_ = 10;
  std::shared_ptr<TabGroup> tab_group_;
  std::string text_;
  int32_t caret_ = 0;
  bool utf8_ = false;
  bool password_ = false;
  bool caret_visible_ = false;
  std::string ignored_;
  TClock blink_clock_;
};

// The number of UTF-8 characters (bytes that are no continuation bytes).
int32_t CountUtf8Characters(const std::string& text);
