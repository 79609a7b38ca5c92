#pragma once
// TFlashHost: plays a movie (splash screens and intros) in a movie control
// laid over the main window. No movie control exists on this platform:
// Play runs its steps up to the missing control and fails there, which the
// scripts handle by skipping the movie (showing the splash picture
// instead). Stop still repaints the screen at once with the root window's
// background and restores the application's active state, so that a failed
// start leaves the screen and the platform as they were.
//
// The window script owns at most one host ("StartMovie", "IsMoviePlaying",
// "StopMovie").
#include <functional>

#include "engine/foundation/tstring.h"

// Releases the main window's mouse capture; the platform installs it (an
// empty function removes it).
using TMouseCaptureReleaser = std::function<void()>;
void SetMouseCaptureReleaser(TMouseCaptureReleaser releaser);

class TFlashHost {
 public:
  // Takes the application's current active state as the state to restore.
  explicit TFlashHost(const TString& movie);
  // Stops the movie.
  ~TFlashHost();
  TFlashHost(const TFlashHost&) = delete;
  TFlashHost& operator=(const TFlashHost&) = delete;

  // With allow input the main window's mouse capture is released first.
  // False when no movie started (always here: there is no movie control).
  bool Play(bool translate, bool allow_input);
  bool IsPlaying() const { return false; }
  // Forgets the mouse position, repaints the screen at once with the root
  // window's background and restores the saved active state.
  void Stop();

  const TString& GetMovieName() const { return movie_; }

 private:
  TString movie_;
  bool saved_active_;
};
