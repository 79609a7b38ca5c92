#pragma once
// CardWindow ("CardWindow", instance "chancecardwindow"): the face of one
// card, a chance card or the rent-dodge card, on one of six face layouts
// "chancecard01".."06" (one per card category), each with its title
// "chancecard_titletext" and its text "chancecard_text". At most one face
// shows. It serves as the pop-up of the panels' card thumbnails (Tooltip)
// and the chance notice shows a drawn card through it.
//
// Main thread only.
#include <array>
#include <cstdint>

#include "engine/windows/window.h"
#include "game/base/tooltip.h"
#include "game/view_interfaces/choice_view_interfaces.h"

class Card;
class TText;

class CardWindow : public TWindow, public Tooltip, public CardFaceInterface {
 public:
  static constexpr int kFaceCount = 6;
  // The face's corner lies this far right of and below the window's.
  static constexpr int kOffsetX = 270;
  static constexpr int kOffsetY = 185;

  ~CardWindow() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "CardWindow"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TWindow::IsKindOf(class_id);
  }
  void PostInit(TWindowStyle* style) override;

  // Tooltip. Shown exactly while a face is.
  void Show() override;
  void Hide() override;
  bool IsShown() const override { return shown_face_ != -1; }
  void SetText(const TString& text) override { (void)text; }
  void SetPosition(int x, int y) override;

  // Shows the card on the face of its category; nothing for null or a
  // category outside 0..5 (traced).
  void SetCard(const Card* card) override;
  // CardFaceInterface: the chance notice shows its card here.
  void HideFace() override { Hide(); }
  void MoveTo(int x, int y) override { TWindow::SetPosition(x, y); }
  // -1 when none.
  int GetShownFace() const { return shown_face_; }
  TWindow* GetFace(int index) const { return faces_[static_cast<size_t>(index)].window; }

 private:
  struct Face {
    TWindow* window = nullptr;
    TText* title = nullptr;
    TText* body = nullptr;
  };

  int32_t shown_face_ = -1;
  std::array<Face, kFaceCount> faces_{};
};
