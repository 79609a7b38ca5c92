#pragma once
// Small pieces the in-game windows share: binding a child by name (traced
// when the layout lacks it or gives it another class), showing or hiding a
// window that may be missing, and the string table's texts.
#include <cstdint>

#include "engine/foundation/tstring.h"
#include "engine/windows/window.h"
#include "game/base/local_text.h"

// The child of that name anywhere below the root; null, and traced with the
// owner's name, when it is missing.
TWindow* BindChild(TWindow* root, const char* owner, const char* name);

void TraceWrongClass(const char* owner, const char* name);

// The child as a T (by its class identity); null, and traced, when it is
// missing or of another class.
template <class T>
T* BindTypedChild(TWindow* root, const char* owner, const char* name) {
  TWindow* child = BindChild(root, owner, name);
  if (child && !child->IsKindOf(T::GetFactory())) {
    TraceWrongClass(owner, name);
    return nullptr;
  }
  return static_cast<T*>(child);
}

void SetWindowShown(TWindow* window, bool shown);

class GameScreen;
// The game screen the window lives on (the "KestraneGameWindow" below its
// modal window), or null.
GameScreen* FindGameScreen(TWindow* window);

// The label "common.money" of the amount (thousands): the game's money
// text.
TString MoneyLabel(int32_t thousands);
