/*
 * Forwards the platform's sound calls to one owned TSoundManager, which the constructor makes and
 * Start brings up.
 */
#include "engine/startup/engine_sound.h"

#include "engine/sound/sound_manager.h"

TEngineSound::TEngineSound(TAudioDeviceOpener opener)
    : manager_(std::make_unique<TSoundManager>(std::move(opener))) {}

// Defined here because the unique_ptr needs the complete TSoundManager to delete it.
TEngineSound::~TEngineSound() = default;

float TEngineSound::GetGroupVolume(int group) const { return manager_->GetGroupVolume(group); }

void TEngineSound::SetMasterVolume(float volume) { manager_->SetMasterVolume(volume); }

bool TEngineSound::Start() { return manager_->Start(); }

void TEngineSound::PauseAll(bool active) { manager_->PauseAll(active); }

void TEngineSound::Update() { manager_->MainThreadUpdate(); }
