#pragma once
// HiscoreServices: what the high-score and submission windows need of the
// application: the high-score client, the game mode whose table they show,
// and the current user's preferences. The application controller installs
// itself at start-up and removes itself at shut-down; tests install a fake.
// Without services the windows show no rows and send nothing.
#include "engine/foundation/tstring.h"

class TQmHiscores;

// The game modes 0 to 3: two score tables, then two medal tables.
inline constexpr int kHiscoreGameModeCount = 4;

class HiscoreServices {
 public:
  virtual ~HiscoreServices() = default;
  // Null when the application has no client.
  virtual TQmHiscores* GetHiscores() = 0;
  virtual int GetGameMode() const = 0;
  // Also gives the client the score type of the mode.
  virtual void SetGameMode(int mode) = 0;
  // A preference of the current user; empty when unset.
  virtual TString GetUserPreference(const TString& key) = 0;
  // Stored and committed at once.
  virtual void SetUserPreference(const TString& key, const TString& value) = 0;
  // A score as the game writes it elsewhere (money, for one); the number
  // itself unless the game says otherwise.
  virtual TString FormatScore(int score) const { return TString::Format("%d", score); }
};

// Not owned; null removes them.
void SetHiscoreServices(HiscoreServices* services);
HiscoreServices* GetHiscoreServices();
// The client of the installed services, or null.
TQmHiscores* GetServicesHiscores();
