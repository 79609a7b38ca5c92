/*
 * Adds sounds to engine widgets and leaves their behaviour to the base classes.
 */
#include "game/base/small_widgets.h"

#include "game/base/interface_sounds.h"
#include "game/base/sound_bank.h"

TWindow* SliderEx::Create() { return new SliderEx(); }

bool SliderEx::OnMouseDown(TPoint point) {
  const bool handled = TSlider::OnMouseDown(point);
  // The base handles the press first, since only then does IsDragging tell whether it took the
  // thumb. The flag keeps a further press during the drag silent.
  if (IsDragging() && !grabbed_) {
    grabbed_ = true;
    PlaySound(kSoundInterfaceOver);
  }
  return handled;
}

bool SliderEx::OnMouseUp(TPoint point) {
  if (grabbed_) {
    PlaySound(kSoundInterfaceOver);
    grabbed_ = false;
  }
  return TSlider::OnMouseUp(point);
}

TWindow* PlayStartMenuSound::Create() { return new PlayStartMenuSound(); }

void PlayStartMenuSound::Init(TWindowStyle* style) {
  PlaySound(kSoundStartMenu);
  TButton::Init(style);
}

TWindow* ModalBG::Create() { return new ModalBG(); }
