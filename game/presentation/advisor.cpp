/*
 * Runs a small panel that pages through a list of messages, with a counter, arrows and a portrait.
 * PostInit finds the child windows and records their layout places, from which ApplyLayout works
 * out later positions. AddMessage and AddHint fill the list, current_ picks the page, and
 * ShowMessage writes that page into the windows; the arrow handlers, bound for the window scripts,
 * move current_ and redraw. Messages only borrow their hints, so DetachHintManager drops the
 * pointers, and the destructor has the manager forget the panel.
 */
#include "game/presentation/advisor.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "entity/time_context.h"
#include "game/base/local_text.h"
#include "game/base/sound_bank.h"
#include "game/base/typed_child.h"
#include "game/presentation/window_script_state.h"

namespace {

// Sounds of the bank.
constexpr int kAuctionIconSound = 9;
constexpr int kPageBackSound = 78;
constexpr int kPageOnSound = 83;

constexpr const char* kPortraitPictures[] = {
    "hud/shape_5",         "hud/shape_5_cut",     "hud/ico_tzoauction0",
    "hud/ico_tzoauction1", "hud/ico_tzoauction2", "hud/ico_tzoauction3",
};
// The narrow panel beside the pop-ups has each portrait's twin, named with
// this suffix: the same bubble with a smaller figure.
constexpr const char* kNarrowSuffix = "_narrow";
constexpr int32_t kPortraitKinds = static_cast<int32_t>(std::size(kPortraitPictures));
// A kind indexes the table directly, so adding a portrait means extending both the table and the
// kinds; kPortraitCount1 has to remain the highest kind.
static_assert(kPortraitKinds == Advisor::kPortraitCount1 + 1);

TPoint LayoutPlace(const TWindow* window) {
  return window ? TPoint{window->GetRect().left, window->GetRect().top} : TPoint{};
}

void Place(TWindow* window, TPoint place, int32_t shift) {
  if (window) window->SetPosition(place.x + shift, place.y);
}

void SetShown(TWindow* window, bool shown) {
  if (!window) return;
  if (shown) {
    window->Show();
  } else {
    window->Hide();
  }
}

}  // namespace

Advisor::Advisor() {
  if (lua_State* L = WindowScriptState()) {
    bindings_.Add(L, "OnAdvisorButtonLeft", this, &Advisor::OnButtonLeft);
    bindings_.Add(L, "OnAdvisorButtonRight", this, &Advisor::OnButtonRight);
  }
}

Advisor::~Advisor() {
  // The bindings call into this object, so they go before it does.
  bindings_.RemoveAll();
  if (hint_manager_) hint_manager_->ForgetAdvisor(this);
}

TWindow* Advisor::Create() { return new Advisor(); }

// ---------------------------------------------------------------------------
// [SECTION] Window operations
// ---------------------------------------------------------------------------

void Advisor::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  // The text windows are TText or one of its kinds; the arrows any window.
  portrait_ = FindTyped<TImage>(this, "advisor_panel");
  text_ = FindTyped<TText>(this, "advisor_text");
  counter_ = FindTyped<TText>(this, "advisor_counter");
  left_arrow_ = FindChild("advisor_leftarrow", -1);
  right_arrow_ = FindChild("advisor_rightarrow", -1);
  left_arrow_disabled_ = FindChild("advisor_leftarrow_disabled", -1);
  right_arrow_disabled_ = FindChild("advisor_rightarrow_disabled", -1);
  // Read before PlaceAtRest, which already shifts these windows for the mirrored layout; read
  // afterwards, the places would include that shift and the next layout would add it again.
  text_place_ = LayoutPlace(text_);
  left_arrow_place_ = LayoutPlace(left_arrow_);
  right_arrow_place_ = LayoutPlace(right_arrow_);
  counter_place_ = LayoutPlace(counter_);
  wide_width_ = GetWidth();
  PlaceAtRest();
  ClearMessages();
}

// A click drops the whole list, not just the current page. While the portrait holds the panel open
// the click is reported as not handled.
bool Advisor::OnMouseDown(TPoint /*point*/) {
  if (!IsShown() || !closable_) return false;
  ClearMessages();
  return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Messages
// ---------------------------------------------------------------------------

void Advisor::AddMessage(const TString& key) { messages_.push_back({LocalText(key), nullptr}); }

void Advisor::AddHint(HintManager::FirstTimeHint* hint) {
  if (!hint) return;
  // The objects that share an id stand for one hint.
  const bool listed = std::any_of(messages_.begin(), messages_.end(), [hint](const Message& message) {
    return message.hint && message.hint->GetId() == hint->GetId();
  });
  if (listed) return;
  messages_.push_back({LocalText(hint->GetKey()), hint});
  // For example, with the last jump at 2147483640 and the total wrapped round to -2147483640, the
  // difference below comes to 16.
  const int32_t now = KVTimeContext::Instance()->GetTotal();
  // The clock's total wraps: the difference is taken modulo 2^32.
  const auto since = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(last_jump_));
  // Hints that come in a quick burst do not each pull the reader to a new page: only the first
  // jumps, the rest wait behind the right arrow.
  if (since > kJumpIntervalMs) {
    last_jump_ = now;
    current_ = static_cast<uint32_t>(messages_.size() - 1);
  }
  // Needed even without a jump, because the counter's total and the right arrow depend on the
  // list's length. This does not open the panel; Show does.
  ShowMessage();
}

bool Advisor::HasMoreAfterCurrent() const {
  // Signed: with no messages, count - 1 is -1 and nothing lies ahead.
  return static_cast<int64_t>(current_) < static_cast<int64_t>(messages_.size()) - 1;
}

void Advisor::ShowMessage() {
  // False for an empty list, where current_ is 0: the text is then blanked instead of read from
  // beyond the end.
  const bool in_list = current_ < messages_.size();
  if (text_) text_->SetLabel(in_list ? messages_[current_].text : TString());
  if (counter_) {
    // Pages are counted from 1: current_ = 2 with five messages reads "3/5".
    counter_->SetLabel(TString::Format("%d/%d", static_cast<int>(current_) + 1, static_cast<int>(messages_.size())));
  }
  // Only the hint on the current page is marked; one further along stays unmarked until its page
  // is reached.
  if (in_list && messages_[current_].hint) messages_[current_].hint->MarkShown();
  SetShown(left_arrow_, current_ != 0);
  SetShown(right_arrow_, HasMoreAfterCurrent());
}

// The enabled setting silences only the advisor's own portrait; the other kinds open the panel
// regardless. Opening starts at the first message, while a panel already shown keeps its page and
// only has its paging controls brought up to date.
void Advisor::Show() {
  if (portrait_kind_ == kPortraitAdvisor && !enabled_) return;
  if (!IsShown()) {
    current_ = 0;
    ShowMessage();
    TWindow::Show();
  }
  ShowPaging();
}

void Advisor::ShowPaging() {
  // The disabled arrows share the places of the live ones and stay shown at every page. At either
  // end, where ShowMessage hides the live arrow, the disabled one is left to be seen.
  const bool paging = messages_.size() >= 2;
  SetShown(counter_, paging);
  SetShown(left_arrow_disabled_, paging);
  SetShown(right_arrow_disabled_, paging);
}

void Advisor::ClearMessages() {
  messages_.clear();
  Hide();
  current_ = 0;
}

void Advisor::WithdrawHint(const HintManager::FirstTimeHint& hint) {
  const auto found = std::find_if(messages_.begin(), messages_.end(), [&hint](const Message& message) {
    return message.hint && message.hint->GetId() == hint.GetId();
  });
  if (found == messages_.end()) return;
  const auto index = static_cast<uint32_t>(found - messages_.begin());
  messages_.erase(found);
  // Closing here guarantees at least one message for the index step below.
  if (messages_.empty()) {
    ClearMessages();
    return;
  }
  // With four messages and current_ = 2, withdrawing index 0 steps back to 1, the same message.
  // Withdrawing index 2 keeps 2, now the following message. If the last one is both current and
  // withdrawn, 3 becomes 2. Neither condition can hold at current_ = 0, so the unsigned index does
  // not wrap.
  if (index < current_ || current_ >= messages_.size()) --current_;
  ShowMessage();
  ShowPaging();
}

void Advisor::OnButtonLeft() {
  if (current_ > 0) {
    PlaySound(kPageBackSound);
    --current_;
  }
  ShowMessage();
}

void Advisor::OnButtonRight() {
  if (HasMoreAfterCurrent()) {
    PlaySound(kPageOnSound);
    ++current_;
  }
  ShowMessage();
}

void Advisor::AttachHintManager(HintManager* manager) {
  if (hint_manager_ == manager) return;
  if (hint_manager_) {
    // Kept in a local because DetachHintManager sets hint_manager_ to null.
    HintManager* previous = hint_manager_;
    DetachHintManager(previous);
    previous->ForgetAdvisor(this);
  }
  hint_manager_ = manager;
}

// The messages stay readable, since their text was looked up when they were added; only the hint
// pointers go. A message without its hint no longer counts as a duplicate in AddHint.
void Advisor::DetachHintManager(HintManager* manager) {
  for (Message& message : messages_) {
    if (message.hint && message.hint->GetManager() == manager) message.hint = nullptr;
  }
  if (hint_manager_ == manager) hint_manager_ = nullptr;
}

// ---------------------------------------------------------------------------
// [SECTION] Portrait and place
// ---------------------------------------------------------------------------

void Advisor::SetPortrait(int32_t kind) {
  // Takes any value, while picture_kind_ below takes only kinds within the table, so
  // ShowPortraitPicture can index with it. An unknown kind leaves the picture and closable_ as
  // they were.
  portrait_kind_ = kind;
  if (kind < 0 || kind >= kPortraitKinds) return;
  if (kind == kPortraitAdvisor) {
    closable_ = true;
    // Rearms the auction icons, so each plays its sound again on its next first appearance.
    played_.fill(false);
  } else if (kind == kPortraitDeal) {
    closable_ = true;
  } else {
    bool& played = played_[static_cast<size_t>(kind - kPortraitAuctionDone)];
    const bool first = !played;
    if (first) {
      PlaySound(kAuctionIconSound);
      played = true;
    }
    // The "sold" icon holds the panel only when it first appears; the
    // countdown always.
    if (first || kind != kPortraitAuctionDone) closable_ = false;
  }
  picture_kind_ = kind;
  ShowPortraitPicture();
}

void Advisor::ShowPortraitPicture() {
  if (portrait_ == nullptr) return;
  // Wide pictures fill the first half and narrow ones the second, each loaded on first use: with
  // six kinds, kind 2 is entry 2 when wide and entry 8, "hud/ico_tzoauction2_narrow", when narrow.
  portrait_pictures_.resize(2 * kPortraitKinds);
  const auto index = static_cast<size_t>(picture_kind_ + (narrow_ ? kPortraitKinds : 0));
  TTexturePtr& picture = portrait_pictures_[index];
  if (!picture) {
    std::string name = kPortraitPictures[picture_kind_];
    if (narrow_) name += kNarrowSuffix;
    picture = TTexture::Get(name.c_str(), 0);
  }
  portrait_->SetImage(picture, 1.0f);
}

void Advisor::PlaceAtRest() {
  // One place for any number of players: four players' former place at the
  // right lay over the lower-right panel's dice, the buy and rent buttons,
  // the mortgage panel and the dialogs.
  SetPosition(kPlaceRest.x, kPlaceRest.y);
  ApplyLayout(true, false);
}

void Advisor::PlaceBesidePopUp() {
  SetPosition(kPlaceBesidePopUp.x, kPlaceBesidePopUp.y);
  ApplyLayout(false, true);
}

void Advisor::PlaceBesideBuildPanel() {
  SetPosition(kPlaceBuild.x, kPlaceBuild.y);
  ApplyLayout(true, false);
}

void Advisor::PlaceAtLeft() {
  SetPosition(kPlaceLeft.x, kPlaceLeft.y);
  ApplyLayout(true, false);
}

void Advisor::PlaceAtRight() {
  SetPosition(kPlaceRight.x, kPlaceRight.y);
  ApplyLayout(false, false);
}

void Advisor::ApplyLayout(bool mirrored, bool narrow) {
  // Size and picture change only when the width switches; the flip and the places below are
  // applied on every call.
  if (narrow != narrow_) {
    narrow_ = narrow;
    SetSize(narrow ? kNarrowWidth : wide_width_, GetHeight());
    ShowPortraitPicture();
  }
  mirrored_ = mirrored;
  if (portrait_) portrait_->SetFlip(mirrored ? uint32_t{TImage::kFlipHorizontal} : 0u);
  const int32_t text_shift = mirrored ? kMirroredTextShift : 0;
  const int32_t control_shift = mirrored ? kMirroredControlShift : 0;
  // Each place is computed from the recorded one, so repeated calls do not add up their shifts.
  Place(text_, text_place_, text_shift);
  Place(left_arrow_, left_arrow_place_, control_shift);
  Place(left_arrow_disabled_, left_arrow_place_, control_shift);
  Place(right_arrow_, right_arrow_place_, control_shift);
  Place(right_arrow_disabled_, right_arrow_place_, control_shift);
  Place(counter_, counter_place_, control_shift);
}
