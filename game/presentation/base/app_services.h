#pragma once
// AppServices: what the game screen asks of the application: whether it is
// in the background, and whether a change of that is still to be shown (the
// screen fades its pause overlay in or out and then clears the flag).
//
// The application's controller installs itself as the services once it
// exists; until then a plain stand-in answers, fed with the window's focus
// changes by the main routine (and by tests).
//
// Main thread only.
class AppServices {
 public:
  virtual ~AppServices() = default;

  virtual bool IsInactive() const = 0;
  virtual bool IsPausePending() const = 0;
  virtual void SetPausePending(bool pending) = 0;

  // The installed services, else the stand-in.
  static AppServices& Instance();
  // Not owned; null goes back to the stand-in.
  static void Install(AppServices* services);
};

// The stand-in: follows the focus changes it is told of. A change raises the
// pending flag and sets the window manager's inactive flag, with which the
// event pump drops mouse-button messages while the game is in the background.
class FocusAppServices : public AppServices {
 public:
  // The stand-in instance.
  static FocusAppServices& StandIn();

  bool IsInactive() const override { return inactive_; }
  bool IsPausePending() const override { return pause_pending_; }
  void SetPausePending(bool pending) override { pause_pending_ = pending; }
  void SetInactive(bool inactive);
  // Both flags off (tests).
  void Reset();

 private:
  bool inactive_ = false;
  bool pause_pending_ = false;
};
