#pragma once
// PlayPictures: the pictures and animations the game screen first shows
// during play (the advisor's portraits, the deal screen's name plates and
// arrows, the dice faces, the presenters' one-shot effects; not the
// achievement pop-up's medal, which loads with the first pop-up). The screen
// loads them a few at a time at the end of its loading steps and holds
// them while it lives, so that no frame of play decodes a picture and the
// ones that come and go (a deal's name plates) are not decoded again.
// Each is asked for exactly as its user asks for it, so the user's own
// request finds the held picture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TTexture;

class PlayPictures {
 public:
  static size_t GetCount();
  static const char* GetName(size_t index);
  static bool IsAnimation(size_t index);

  // Loads the next items until the budget (ms) is used; false once every
  // item is loaded (the call that loads the last one answers false).
  bool LoadStep(int32_t budget_ms);
  // Lets the held pictures go; the list starts over.
  void Release();
  size_t GetLoadedCount() const { return loaded_.size(); }

 private:
  size_t next_ = 0;
  std::vector<std::shared_ptr<TTexture>> loaded_;
};
