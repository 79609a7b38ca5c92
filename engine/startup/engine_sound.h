#pragma once
// TEngineSound: the sound manager as the platform object drives it. It owns
// the one TSoundManager of the run, so the manager lives from the first
// InitSound to the platform's shut-down.
#include <memory>

#include "engine/platform/audio_device.h"
#include "engine/startup/platform_subsystems.h"

class TSoundManager;

class TEngineSound : public TPlatformSound {
 public:
  // The opener is the audio output; null gives SDL's.
  explicit TEngineSound(TAudioDeviceOpener opener = nullptr);
  ~TEngineSound() override;

  float GetGroupVolume(int group) const override;
  void SetMasterVolume(float volume) override;
  bool Start() override;
  void PauseAll(bool active) override;
  void Update() override;

 private:
  std::unique_ptr<TSoundManager> manager_;
};
