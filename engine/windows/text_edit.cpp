/*
 * Typed text and keys reach OnText and OnKeyDown, which change text_ and caret_ (a byte offset,
 * not a character count) and then call UpdateDisplay to build the marked-up string that the base
 * text window shows. Typed characters pass through InsertCharacter, which judges the code point,
 * and then AllowEdit, which judges a single byte. The edits of one dialog share one tab group
 * vector, which JoinTabGroup finds by walking the modal window's subtree. Joining needs a modal
 * ancestor, so several entry points retry it until one exists.
 */
#include "engine/windows/text_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/event.h"
#include "engine/foundation/platform.h"
#include "engine/foundation/user_name.h"
#include "engine/render/font_cache.h"
#include "engine/render/markup.h"
#include "engine/windows/message.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_spider.h"
#include "engine/windows/window_style.h"

namespace {

// Half of this interval's double: the caret changes state every 400 ms, so a 200 ms tick notices a
// change within one tick.
constexpr int32_t kBlinkTickMs = 200;
constexpr int kPasteModifiers = kModifierCtrl;
// OnKeyDown claims an otherwise unused key only when none of these is held, which leaves key
// combinations to other handlers.
constexpr int kHotKeyModifiers = kModifierCtrl | kModifierAlt | kModifierExtended;

// Continuation bytes have the form 10xxxxxx: in the pair C3 A9, A9 masks to 0x80 and C3 to 0xC0,
// so only C3 starts a character.
bool IsContinuationByte(char byte) { return (static_cast<uint8_t>(byte) & 0xC0) == 0x80; }

// Walks a modal window's subtree, front to back and depth first, for the
// first edit other than the joining one that has a tab group.
class TextSpider : public TWindowSpider {
 public:
  explicit TextSpider(const TTextEdit* joining) : joining_(joining) {}
  bool Visit(TWindow* window) override {
    if (window != joining_ && window->IsKindOf(TTextEdit::GetFactory())) {
      auto* edit = static_cast<TTextEdit*>(window);
      if (!edit->GetTabGroup().empty()) {
        found = edit;
        return false;
      }
    }
    // VisitChildren covers direct children only, so the spider descends itself. The result below
    // passes a find deep in the tree up through the outer walks and stops them too.
    window->VisitChildren(*this, false);
    return found == nullptr;
  }
  TTextEdit* found = nullptr;

 private:
  const TTextEdit* joining_;
};

}  // namespace

int32_t CountUtf8Characters(const std::string& text) {
  return static_cast<int32_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

TTextEdit::TTextEdit() : TText(false) {
  flags_ |= kWindowTakesFocus;
  blink_clock_.Start();
}

TTextEdit::~TTextEdit() {
  // The other members share this vector of raw pointers; left in it, this edit would still be
  // called by their Tab handling after its deletion.
  if (tab_group_) std::erase(*tab_group_, this);
  tab_group_.reset();
  DetachAnimation();
}

TWindow* TTextEdit::Create() { return new TTextEdit(); }

bool TTextEdit::Activate() {
  JoinTabGroup();
  return true;
}

void TTextEdit::Init(TWindowStyle* style) {
  JoinTabGroup();
  const bool password = style->GetBool("password", false);
  const double length = style->GetNumber("length", 10.0);
  const TString ignored = style->GetString("ignore", TString());
  utf8_ = style->GetBool("utf8", false);
  TWindowManager* manager = GetWindowManager();
  // SetTranslateLabels returns the previous setting, which is put back once the base has read the
  // style.
  const bool translate = manager && manager->SetTranslateLabels(false);
  if (password) SetPassword(true);
  TText::Init(style);
  if (manager) manager->SetTranslateLabels(translate);
  // NaN becomes 0, and the clamp comes before the cast because converting an out-of-range double
  // to an integer is undefined.
  max_length_ = std::isnan(length) ? 0 : static_cast<int32_t>(std::clamp(length, -2147483648.0, 2147483647.0));
  ignored_ = ignored.CStr();
}

void TTextEdit::Draw() {
  JoinTabGroup();
  TText::Draw();
}

bool TTextEdit::Update() {
  UpdateDisplay();
  return true;
}

void TTextEdit::JoinTabGroup() {
  if (tab_group_) return;
  TModalWindow* modal = GetModalParent();
  if (!modal) return;
  StartAnimation(kBlinkTickMs, true, true, false);
  TextSpider spider(this);
  modal->VisitChildren(spider, false);
  // Sharing the pointer, not copying the vector, lets every member see later joins and departures.
  tab_group_ = spider.found ? spider.found->tab_group_ : std::make_shared<TabGroup>();
  tab_group_->push_back(this);
}

// Applies neither the length limit nor the ignored characters and posts no message; Paste does all
// three itself.
void TTextEdit::SetLabel(const TString& text) {
  text_ = text.CStr();
  caret_ = static_cast<int32_t>(text_.size());
  UpdateDisplay();
}

void TTextEdit::SetPassword(bool on) {
  password_ = on;
  UpdateDisplay();
}

void TTextEdit::UpdateDisplay() {
  caret_ = std::clamp<int32_t>(caret_, 0, static_cast<int32_t>(text_.size()));
  auto shown = [this](int32_t from, int32_t to) {
    if (password_) return TString(std::string(static_cast<size_t>(to - from), '*').c_str());
    return EscapeMarkup(TString(text_.substr(from, to - from).c_str()));
  };
  const auto length = static_cast<int32_t>(text_.size());
  TString display = shown(0, length);
  TWindowManager* manager = GetWindowManager();
  if (manager && manager->GetFocus() == this) {
    // Shown in the second half of each period: at 1000 ms the remainder is 200 and the caret is
    // hidden, at 1300 ms it is 500 and the caret shows.
    const bool visible = blink_clock_.GetTime() % kCaretBlinkMs > kCaretBlinkMs / 2;
    if (visible != caret_visible_) {
      caret_visible_ = visible;
      manager->Invalidate();
    }
    // The split is made in the raw text, since escaping changes byte positions, and the tag is
    // added unescaped: "ab" with the caret at 1 gives "a<cursor>b".
    if (visible) display = shown(0, caret_) + "<cursor>" + shown(caret_, length);
  }
  // The qualified call matters: the virtual SetLabel would store the display string as the text
  // and call back here without end.
  TText::SetLabel(display);
}

bool TTextEdit::AllowEdit(int kind, char character) {
  switch (kind) {
    case kEditInsert:
      if (utf8_ || static_cast<int64_t>(text_.size()) + 1 < max_length_) return true;
      AllowEdit(kEditRefused, character);
      return false;
    case kEditDeleteOrMove:
    case kEditPaste:
      return true;
    // Enter and Tab end here, so a plain edit leaves Enter unhandled and Tab moves the focus; a
    // subclass claims them by answering true.
    default:
      return false;
  }
}

bool TTextEdit::InsertCharacter(int kind, uint32_t code_point) {
  if (kind == kEditInsert) {
    bool refused = utf8_ && CountUtf8Characters(text_) >= max_length_;
    if (!refused && layout_) {
      TVecFont* font = FindFont(layout_->GetFont());
      TVecFont* fallback = FindFont(kFallbackFontFile);
      // A missing glyph refuses the character only when the layout's font was found and the
      // fallback font cannot supply it either.
      refused = font && !font->HasGlyph(code_point) && !(fallback && fallback->HasGlyph(code_point));
    }
    if (refused) {
      ReportRefusal(code_point);
      return false;
    }
  }
  return AllowEdit(kind, code_point < 0x80 ? static_cast<char>(code_point) : ' ');
}

void TTextEdit::ReportRefusal(uint32_t code_point) {
  if (code_point < 0x80) {
    AllowEdit(kEditRefused, static_cast<char>(code_point));
  } else {
    // Goes through InsertCharacter so that an override gets the whole code point; the refused kind
    // skips the checks there, so no second report follows.
    InsertCharacter(kEditRefused, code_point);
  }
}

// For the bytes 61 C3 A9, position 3 steps to 2, a continuation byte, and then to 1. Position 0
// stays 0.
int32_t TTextEdit::PreviousBoundary(int32_t pos) const {
  pos = std::clamp<int32_t>(pos, 0, static_cast<int32_t>(text_.size()));
  if (pos > 0) --pos;
  while (pos > 0 && IsContinuationByte(text_[pos])) --pos;
  return pos;
}

int32_t TTextEdit::NextBoundary(int32_t pos) const {
  const auto length = static_cast<int32_t>(text_.size());
  pos = std::clamp<int32_t>(pos, 0, length);
  if (pos < length) ++pos;
  while (pos < length && IsContinuationByte(text_[pos])) ++pos;
  return pos;
}

void TTextEdit::PostChanged() {
  if (TWindowManager* manager = GetWindowManager()) manager->PostMessage(new TMessage(kTextEditChanged, GetName()));
}

bool TTextEdit::OnChar(char character) { return OnText(TString(&character, 1)); }

bool TTextEdit::OnText(TString text) {
  const auto c = static_cast<uint8_t>(text.CharAt(0));
  bool handled = false;
  if (c == kKeyBackspace) {
    if (caret_ == 0) {
      AllowEdit(kEditRefused, static_cast<char>(c));
      return false;
    }
    if (!AllowEdit(kEditDeleteOrMove, static_cast<char>(c))) return false;
    const int32_t start = PreviousBoundary(caret_);
    text_.erase(start, caret_ - start);
    caret_ = start;
    UpdateDisplay();
    handled = true;
  } else if (c == kKeyTab) {
    if (InsertCharacter(kEditTab, c)) {
      handled = true;
    } else {
      if (tab_group_) {
        const TabGroup group = *tab_group_;
        const auto self = std::find(group.begin(), group.end(), this);
        const size_t start = self == group.end() ? 0 : static_cast<size_t>(self - group.begin()) + 1;
        // Starts after this edit and wraps round: for index 1 of three the order is 2, 0, 1, so
        // hidden edits are skipped and this one comes last.
        for (size_t i = 0; i < group.size(); ++i) {
          TTextEdit* next = group[(start + i) % group.size()];
          if (next->IsShownUpToModal()) {
            if (TWindowManager* manager = GetWindowManager()) manager->SetFocus(next);
            break;
          }
        }
      }
      return false;
    }
  } else if (c == kKeyEnter) {
    if (!InsertCharacter(kEditEnter, c)) return false;
    handled = true;
  } else if (c < 32) {
    return false;
  } else if (c >= 0x80 && !password_ && !utf8_) {
    return false;
  } else if (ignored_.find(text.CStr()) != std::string::npos) {
    // An ignored character is swallowed: the text stays, but the event counts as handled and the
    // change message is posted.
    handled = true;
  } else {
    int index = 0;
    const uint32_t code = DecodeUtf8At(text.CStr(), text.Length(), &index);
    if (!InsertCharacter(kEditInsert, code)) return false;
    text_.insert(static_cast<size_t>(caret_), text.CStr());
    caret_ += text.Length();
    UpdateDisplay();
    handled = true;
  }
  if (handled) PostChanged();
  return handled;
}

bool TTextEdit::OnKeyDown(int8_t key, int modifiers) {
  JoinTabGroup();
  const bool plain = (modifiers & kHotKeyModifiers) == 0;
  const auto length = static_cast<int32_t>(text_.size());
  const char key_byte = static_cast<char>(key);
  switch (key) {
    case kKeyArrowLeft:
    case kKeyArrowRight: {
      const bool left = key == kKeyArrowLeft;
      if (left ? caret_ == 0 : caret_ >= length) {
        AllowEdit(kEditRefused, key_byte);
        return true;
      }
      if (!AllowEdit(kEditDeleteOrMove, key_byte)) return plain;
      caret_ = left ? PreviousBoundary(caret_) : NextBoundary(caret_);
      UpdateDisplay();
      return true;
    }
    case kKeyDelete:
      if (caret_ >= length) {
        AllowEdit(kEditRefused, key_byte);
        return true;
      }
      text_.erase(caret_, NextBoundary(caret_) - caret_);
      UpdateDisplay();
      PostChanged();
      return true;
    default:
      break;
  }
  // The key is a signed byte, so codes from 0x80 up are negative and pass this test.
  if (key >= 0x5B) return false;  // 0x5B to 0x7F
  const bool paste = (key == 'V' && (modifiers & kPasteModifiers) != 0) || key == kKeyInsert;
  if (paste && Paste()) return true;
  return plain;
}

// False (and nothing changed) when the paste is refused or the clipboard
// holds no text that this edit can take.
bool TTextEdit::Paste() {
  if (!InsertCharacter(kEditPaste, 0)) return false;
  TPlatform* platform = TPlatform::Instance();
  const std::string clipboard = platform ? platform->ClipboardToString().CStr() : "";
  if (clipboard.empty()) return false;
  if (!utf8_ && !IsValidUserName(clipboard)) return false;
  // At most the maximum length in characters, cut on a character boundary.
  std::string pasted;
  int32_t characters = 0;
  for (size_t i = 0; i < clipboard.size(); ++i) {
    // Only starting bytes count, so with a limit of 3 "héllo" is cut to "hél", four bytes long.
    // Ignored characters are removed later and still use up the limit here.
    if (!IsContinuationByte(clipboard[i]) && ++characters > max_length_) break;
    pasted.push_back(clipboard[i]);
  }
  // Every character of the ignored ones and every control byte goes.
  std::string filtered;
  for (size_t i = 0; i < pasted.size();) {
    size_t end = i + 1;
    while (end < pasted.size() && IsContinuationByte(pasted[end])) ++end;
    const std::string character = pasted.substr(i, end - i);
    if (static_cast<uint8_t>(character[0]) >= 32 && ignored_.find(character) == std::string::npos) {
      filtered += character;
    }
    i = end;
  }
  // A paste replaces the whole text. Emptying it first means the InsertCharacter call below judges
  // an empty edit, not the old contents.
  text_.clear();
  caret_ = 0;
  if (!filtered.empty()) InsertCharacter(kEditInsert, ' ');  // asked of subclasses; the paste goes ahead
  SetLabel(TString(filtered.c_str()));
  PostChanged();
  return true;
}
