#pragma once
// Button2D: a four-image push button with a text label. It listens to the
// mouse context, tests the mouse against its current image's pixels, plays
// the hover and click sounds, and sends its command to the game window
// registered last when clicked. Its handlers never consume an event.
#include <array>
#include <cstdint>
#include <memory>

#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"

class Button2D : public StaticEntity2D {
 public:
  // The states, which index the images.
  enum State : int32_t { kUp = 0, kOver = 1, kDown = 2, kDisabled = 3 };

  static KVClassId ClassId();
  const char* GetClassName() const override { return "Button2D"; }
  bool IsKindOf(KVClassId id) const override { return id == ClassId() || KVEntity::IsKindOf(id); }
  ~Button2D() override;

  // The style's "font" makes the label and its "graphics" (up, down, over,
  // disabled) the images; the position from the position table ((0, 0) for
  // an empty name). A style that names no table gives images without
  // sprites, which never react.
  static std::shared_ptr<Button2D> Create(const TString& style_table, const TString& position_table);

  // Empties the command; when listening is allowed, starts afresh shown and
  // listening in state 0; attaches the label on top and the images below.
  void Refresh() override;
  void ResetState() override { SetState(kUp); }
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  // The current image's pixels; false when disabled or hidden.
  bool HitTest(const TPoint& point) override;
  bool IsPicked(const TPoint& /*point*/) override { return false; }
  // The label follows.
  void SetVisible(bool visible) override;
  int32_t GetWidth() const override { return 0; }
  int32_t GetHeight() const override { return 0; }
  // Then the images again from the style table named by "Button_Style"; the
  // old images leave the children list.
  void LoadFromTable(const TLuaTable& table) override;

  // Draws like any scripted entity.
  virtual void Render(const TDrawParams& params) { CustomEntity2D::Draw(params); }

  // Shows image s (a state 0 to 3; others do nothing) with the label centred
  // on it; without that image the whole button hides.
  void SetState(int32_t state);
  void SetEnabled(bool enabled);
  void SetListening(bool listening);
  void SetLabelKey(const TString& key);

  int32_t GetButtonState() const { return state_; }
  bool IsListening() const { return listening_; }
  void SetListeningAllowed(bool allowed) { listening_allowed_ = allowed; }
  const std::shared_ptr<StaticEntity2D>& GetImage(int32_t state) const { return images_[state]; }
  const std::shared_ptr<TextEntity2D>& GetLabelEntity() const { return label_; }

  // The message sent when clicked; the code that builds a pop-up sets it.
  TString command;

 private:
  Button2D() : StaticEntity2D(TString()) {}

  // Up shown; down and over hidden; disabled hidden, or none for an empty
  // name.
  void MakeImages(const TString& up, const TString& down, const TString& over, const TString& disabled);
  // Each image becomes a child drawn below the button's own picture.
  void AttachImages();
  // Whether the current image's sprite is hit; false when disabled or
  // without one.
  bool CurrentImageHit(const TPoint& point, bool* usable) const;
  void Click();

  std::array<std::shared_ptr<StaticEntity2D>, 4> images_;
  int32_t state_ = -1;
  std::shared_ptr<TextEntity2D> label_;
  bool listening_allowed_ = true;
  bool listening_ = false;
};
