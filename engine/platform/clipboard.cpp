/*
 * Moves text through SDL's clipboard calls; GetText copies SDL's buffer into a string before
 * freeing it.
 */
#include "engine/platform/clipboard.h"

#include <SDL.h>

bool TSdlClipboard::SetText(const std::string& text) {
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string TSdlClipboard::GetText() {
  if (!SDL_HasClipboardText()) return std::string();
  char* text = SDL_GetClipboardText();
  if (!text) return std::string();
  std::string result(text);
  SDL_free(text);
  return result;
}
