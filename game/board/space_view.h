#pragma once
// SpaceView: the look of one board space: the glow of its highlight level,
// pulsing while lit; the mortgage banner, rolled down while the district
// on it is mortgaged; the deal arrow; the owner tags beside it. Ticked once
// per frame by the tick controller it registered with while it lives, so
// it is made in place and never copied.
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "game/base/tick_listener.h"
#include "game/board/highlight_pulse.h"

class IsoGrid;
class IsoSprite;
class SpacesTileset;
class TickController;

class SpaceView : public TickListener {
 public:
  static constexpr const char* kBannerAnimation = "characters/mortgage/mortgage";
  static constexpr const char* kArrowPicture = "game_static/ui/deal/ico_arrow";
  static constexpr float kArrowScale = 4.0f;
  static constexpr int kMortgageUnset = -1;

  // The tileset and the tick controller may be null.
  SpaceView(int position, SpacesTileset* tileset, TickController* ticks);
  ~SpaceView() override;
  SpaceView(const SpaceView&) = delete;
  SpaceView& operator=(const SpaceView&) = delete;

  const char* GetClassName() const { return "SpaceView"; }

  // The banner, rolled up, and the hidden arrow around the space's centre
  // cell on the grid.
  void CreateSprites(IsoGrid* grid, const TVec2& centre);
  // 1 and 2 light the glow (0.65, 0.95); any other level lets it fade out.
  void SetHighlight(int level);
  // Colour kinds 0 red, 1 green, 2 yellow, 3 blue; another keeps the colour.
  void SetArrow(bool shown, int colour_kind);
  // Rolls the banner down (1) or up (0), or shows the end pose at once
  // without animation; nothing when the state is unchanged. Another value
  // is stored and plays nothing.
  void SetMortgaged(int mortgaged, bool animate);
  void SetOwnerTag(int player, int token);
  void HideOwnerTag() { SetOwnerTag(-1, -1); }
  void Tick() override;

  // The banner's animation for the state: "Play1..." on sides 1 and 3,
  // "Play2..." elsewhere; "Roll" for mortgaged, "Unroll" else; "End" when
  // not animated.
  static TString BannerFunction(int side, bool mortgaged, bool animate);
  // 0 for the corners, 4 for positions 1..9, 1 for 11..19, 2 for 21..29,
  // 3 for 31..39.
  static int SideOf(int position);

  int GetPosition() const { return position_; }
  int GetSide() const { return side_; }
  int GetHighlightLevel() const { return level_; }
  int GetMortgageState() const { return mortgage_state_; }
  // The last banner animation played; empty before the first.
  const TString& GetBannerFunction() const { return banner_function_; }
  const HighlightPulse& GetPulse() const { return pulse_; }
  const std::shared_ptr<IsoSprite>& GetBanner() const { return banner_; }
  const std::shared_ptr<IsoSprite>& GetArrow() const { return arrow_; }

 private:
  int position_;
  int side_;
  int level_ = 0;
  SpacesTileset* tileset_;
  TickController* ticks_;
  std::shared_ptr<IsoSprite> banner_;
  std::shared_ptr<IsoSprite> arrow_;
  HighlightPulse pulse_{0.0f};
  int mortgage_state_ = kMortgageUnset;
  TString banner_function_;
};
