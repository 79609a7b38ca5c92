#pragma once
// TAnimatedSprite: a sprite that plays an animated texture. Time is kept by
// a script state of the sprite's own: the animation's script text runs in
// it, and one coroutine of it, a timed task on the platform's task list, is
// the animation in progress (it shows a frame, asks to be woken after a
// delay and yields); every sprite's tasks run on one playback clock. The
// state holds the built-in library "ganimationscript" and the sprite's
// eleven bound functions (anim_script_bindings.h). Main thread only; needs
// the platform facade for its task list.
#include <cstdint>
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/render/sprite.h"

class TAnimatedTexture;
class TClock;
class TScript;
struct TAnimPlayback;

class TAnimatedSprite : public TSprite {
 public:
  static const void* ClassId();

  // No texture: it plays nothing until a texture is set and Play is called.
  static std::shared_ptr<TAnimatedSprite> Create(int32_t layer);

  explicit TAnimatedSprite(int32_t layer = 0);
  ~TAnimatedSprite() override;

  const char* GetClassName() const override { return "TAnimatedSprite"; }
  bool IsKindOf(const void* class_id) const override {
    return class_id == ClassId() || TSprite::IsKindOf(class_id);
  }
  // Each selects the sprite's current frame in the played texture first
  // (several sprites may play one texture).
  void Draw(const TDrawParams& parent, int32_t depth) override;
  // Without a pivot of its own, the current frame's registration point
  // (mirrored by the flips) serves as the pivot.
  TRect GetRect(const TDrawParams& parent, int32_t depth) override;
  bool HitTest(const TPoint& point, const TDrawParams& parent, int32_t threshold, int32_t depth) override;
  // The played texture follows when the texture is an animated one.
  void SetTexture(std::shared_ptr<TTexture> texture) override;

  // Starts the script's global function of that name as the animation, in a
  // new coroutine, and runs it to its first wait. An empty name leaves an
  // idle coroutine. Builds the script state first when there is none (and
  // does nothing without a played texture then).
  void Play(const TString& function);
  // Stops the animation; the script state stays.
  void Stop();
  // Stops (pause) or resumes the animation, then the animated children with
  // depth - 1 while depth is not 0. Nothing for a sprite that never played.
  void Pause(bool pause, int32_t depth);
  // The animation waits between frames, or (depth not 0) an animated child
  // plays at depth - 1.
  bool IsPlaying(int32_t depth) const;
  // Stops the animation and drops the script state: the next Play starts
  // over ("Die").
  void Die();
  // For a sprite whose script only picks the frames it shows (a board's
  // building parts, hundreds of them, each state tens of KB): once an
  // animation ends, the script state goes in the next task passes, the
  // frame shown stays, and the next Play builds the state again.
  void SetDropsScriptWhenDone(bool drops) { drops_script_ = drops; }

  // Ignored below -1; selected in the played texture when it has the frame.
  void SetCurrentFrame(int32_t index);
  int32_t GetCurrentFrame() const;
  std::shared_ptr<TAnimatedTexture> GetAnimatedTexture() const;
  // The played texture's script text; "" without one.
  TString GetScript() const;

  // The clock every sprite's script tasks run on, running from its first
  // use. The window manager stands it while the screen that plays sprites is
  // covered: a sprite that went on playing there would change nothing on
  // screen (nothing asks for a redraw) and then jump at the next redraw.
  static TClock* PlaybackClock();

  // The sprite's script state and its animation coroutine; null when absent.
  TScript* GetMainScript() const;
  TScript* GetAnimationTask() const;

 private:
  friend class TAnimScriptFunctions;

  // Builds the script state: library, bound functions, the texture's script.
  void InitScript();
  // A fresh coroutine replaces the animation task.
  void StartThread();
  // The end of an animation: with SetDropsScriptWhenDone, a task drops the
  // state in later passes (never inside its own run).
  void OnAnimationEnded();
  friend class TSpriteScriptDropTask;

  std::unique_ptr<TAnimPlayback> playback_;
  // The played texture and the sprite's frame in it, kept in the sprite
  // itself: every draw reads both, and the playback is another allocation.
  std::shared_ptr<TAnimatedTexture> anim_texture_;
  int32_t current_frame_ = 0;
  bool drops_script_ = false;
  bool drop_pending_ = false;
};
