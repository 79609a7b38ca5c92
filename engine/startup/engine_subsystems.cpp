#include "engine/startup/engine_subsystems.h"

#include "engine/sound/ogg_data_source.h"
#include "engine/startup/engine_sound.h"

void TEngineSubsystems::RegisterOggBuilder() { ::RegisterOggBuilder(); }

std::unique_ptr<TPlatformSound> TEngineSubsystems::CreateSoundManager() {
  return std::make_unique<TEngineSound>();
}
