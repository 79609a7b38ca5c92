#pragma once
// TEngineSubsystems: the subsystems the program runs with. Those already
// built are the real ones; the rest are still the recording stand-ins.
#include "engine/startup/subsystem_standins.h"

class TEngineSubsystems : public TStandInSubsystems {
 public:
  void RegisterOggBuilder() override;
  std::unique_ptr<TPlatformSound> CreateSoundManager() override;
};
