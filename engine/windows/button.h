#pragma once
// TButton: the clickable widget of the window system. Push, toggle and
// radio buttons show their up, down, over and over-while-on pictures on the
// four layers of a layered window, play hover and press sounds, may click
// only inside an optional mask picture, and run a command when pressed: a
// kButtonPress message for the parent (or for the window below the top
// modal window), optionally closing their modal window first, and an
// action, usually a script function.
//
// Style keys: "type" (kPush, kToggle, kRadio), "sound", "rolloversound",
// "mask", "scale", "sendToParent", "beginGroup", "close", "default",
// "cancel", "on", "graphics" (picture names per layer; an empty entry
// reuses the previous picture), "hflip", "vflip", "rotate", "command" and
// the placement keys. A child text window named "label" is the label.
//
// A command may re-set or destroy its own button: the running action is
// held until it returns, and windows are destroyed late (at the next
// event), so the button itself is still there to be asked whether it left
// the tree.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/windows/layered_window.h"

class TLuaFunction;
class TSound;
class TTexture;

// The kind, bits 0 to 3 of the kind and state word; the script constants
// kPush, kToggle and kRadio.
enum TButtonKind : uint32_t {
  kButtonPush = 0,
  kButtonToggle = 1,
  kButtonRadio = 2,
};

// The visual state, bits 4 to 6; the layers are 0 up, 1 down, 2 over and
// 3 over while toggled on.
enum TButtonState : uint32_t {
  kButtonUp = 0,
  kButtonDown = 1,
  kButtonOver = 2,
  kButtonPressed = 3,
};

// The stored button flags.
enum TButtonFlag : uint8_t {
  kButtonSendToParent = 0x1,
  kButtonToggledOn = 0x2,
  kButtonClose = 0x4,
  kButtonDefault = 0x8,
  kButtonCancel = 0x10,
};

// The bits SetButtonFlags takes, as Init passes the style keys; they differ
// from the stored bits.
enum TButtonFlagArgument : uint32_t {
  kButtonArgBeginGroup = 0x1,
  kButtonArgSendToParent = 0x2,
  kButtonArgClose = 0x4,
  kButtonArgDefault = 0x8,
  kButtonArgCancel = 0x10,
};

// The sound slots, indexed by the state that plays them.
enum TButtonSound : int {
  kButtonPressSound = 1,
  kButtonRolloverSound = 2,
};

class TButton : public TLayeredWindow {
 public:
  // What a press runs after its message was made.
  class Action {
   public:
    virtual ~Action() = default;
    virtual void Run(TButton* button) = 0;
  };

  // Hands a script function to the window script with a kCommandOnly
  // message named "LuaAction:" + the button's name; while it runs, the
  // script function GetButtonName answers the button's name.
  class LuaAction : public Action {
   public:
    explicit LuaAction(std::unique_ptr<TLuaFunction> function);
    ~LuaAction() override;
    void Run(TButton* button) override;
    const TLuaFunction* GetFunction() const { return function_.get(); }

   private:
    std::unique_ptr<TLuaFunction> function_;
  };

  TButton();
  // Leaves the tracking list; the action, sounds and mask go with it.
  ~TButton() override;

  static TWindow* Create();
  static TWindowFactory GetFactory() { return &Create; }
  const char* GetClassName() const override { return "TButton"; }
  bool IsKindOf(TWindowFactory class_id) const override {
    return class_id == GetFactory() || TLayeredWindow::IsKindOf(class_id);
  }
  // The window as a button, or null (also for null).
  static TButton* Cast(TWindow* window);

  bool Activate() override;
  void Init(TWindowStyle* style) override;
  void PostInit(TWindowStyle* style) override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;

  // Plays the press, runs the command and toggles; false when the command
  // took the button out of the tree or its dialog is no longer on top.
  virtual bool Press();
  // Plays the state's sound and selects the state's layer.
  virtual void OnStateChanged(uint32_t new_state, uint32_t old_state);
  virtual void SetState(uint32_t state);

  // The command of a press (also run by text links, hot keys and Enter or
  // Escape): true when the action took the button out of the window tree.
  bool DoCommand();

  uint32_t GetKind() const { return kind_state_ & 0xF; }
  void SetKind(uint32_t kind) { kind_state_ = (kind_state_ & ~0xFu) | (kind & 0xF); }
  uint32_t GetState() const { return (kind_state_ >> 4) & 0x7; }
  uint8_t GetButtonFlags() const { return button_flags_; }
  // TButtonFlagArgument bits; flags are only ever added.
  void SetButtonFlags(uint32_t bits);
  bool IsToggledOn() const { return (button_flags_ & kButtonToggledOn) != 0; }
  void Toggle();
  // A radio button turned on turns the other buttons of its group off.
  void SetToggleState(bool on);

  // index: a TButtonSound; an empty name or an unknown index sets nothing.
  void SetSound(int index, const TString& name);
  const std::shared_ptr<TSound>& GetSound(int index) const;
  // Copies the texture's pixels as the click mask; an empty texture or one
  // that cannot be locked keeps the old mask.
  void SetMask(const std::shared_ptr<TTexture>& texture);
  bool HasMask() const { return !mask_.empty(); }
  // Replaces the action (owned); a running action lives until it returns.
  void SetAction(Action* action);
  Action* GetAction() const { return action_.get(); }

  // The label of the child text window named "label"; "" without one.
  void SetLabel(const TString& text);
  TString GetLabel();

  // Outside the client rectangle or on a mask pixel darker than 20 in red,
  // green and blue; the button leaves its tracking state first.
  bool IsOutsideMask(TPoint point);

 private:
  // The kind in bits 0 to 3, the state in bits 4 to 6.
  uint32_t kind_state_ = 0;
  uint8_t button_flags_ = 0;
  // Shared, so that a command replacing it keeps the running one alive.
  std::shared_ptr<Action> action_;
  std::shared_ptr<TSound> sounds_[3];
  std::vector<uint32_t> mask_;
  int32_t mask_width_ = 0;
  int32_t mask_height_ = 0;
};

// Installs the text windows' link runner: a link presses the button it
// names. Called by the window script when it starts.
void InstallButtonLinkRunner();
