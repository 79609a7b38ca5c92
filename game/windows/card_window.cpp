/*
 * Shows one of six card faces, chosen by the card's category, with shown_face_ as the sole record
 * of which is up. Each change passes through Hide, which takes the old face down before SetCard
 * puts up the next.
 */
#include "game/windows/card_window.h"

#include "engine/foundation/trace_log.h"
#include "engine/windows/text.h"
#include "game/rules/card.h"
#include "game/windows/card_thumbnail.h"
#include "game/windows/window_parts.h"

namespace {

constexpr const char* kCardWindowOwner = "CardWindow";

}  // namespace

CardWindow::~CardWindow() { CardThumbnail::ForgetTarget(this); }

TWindow* CardWindow::Create() { return new CardWindow(); }

void CardWindow::PostInit(TWindowStyle* style) {
  (void)style;
  for (int n = 1; n <= kFaceCount; ++n) {
    Face& face = faces_[static_cast<size_t>(n - 1)];
    // Window names count from 1 and faces_ from 0, so category 2 shows on "chancecard03".
    face.window = BindChild(this, kCardWindowOwner, TString::Format("chancecard0%d", n).CStr());
    if (!face.window) continue;
    face.title = BindTypedChild<TText>(face.window, kCardWindowOwner, "chancecard_titletext");
    face.body = BindTypedChild<TText>(face.window, kCardWindowOwner, "chancecard_text");
    face.window->Hide();
  }
  Hide();
}

void CardWindow::Show() {
  Hide();
  TWindow::Show();
}

void CardWindow::Hide() {
  TWindow::Hide();
  if (shown_face_ != -1) SetWindowShown(faces_[static_cast<size_t>(shown_face_)].window, false);
  shown_face_ = -1;
}

// Shifts the window so that the face's corner lands on the requested point: (520, 150) puts the
// window at (250, -35).
void CardWindow::SetPosition(int x, int y) { TWindow::SetPosition(x - kOffsetX, y - kOffsetY); }

void CardWindow::SetCard(const Card* card) {
  if (!card || card->GetCategory() < 0 || card->GetCategory() >= kFaceCount) {
    TraceLog("CardWindow: no face for card %d\n", card ? card->GetId() : -1);
    // Leaves before Show, so a face already up stays up.
    return;
  }
  // Must precede the assignment below, because Show goes through Hide, which sets shown_face_ back
  // to -1.
  Show();
  shown_face_ = card->GetCategory();
  const Face& face = faces_[static_cast<size_t>(shown_face_)];
  SetWindowShown(face.window, true);
  if (face.title) face.title->SetLabel(LocalText(card->GetType() == kCardRentDodge ? "rentdodgetitle" : "chancetitle"));
  if (face.body) face.body->SetLabel(LocalText(card->GetNameKey().c_str()));
}
