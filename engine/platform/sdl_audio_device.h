#pragma once
// The audio device over SDL2: SDL_OpenAudioDevice at 44100 Hz, signed 16-bit
// in the machine's byte order, stereo, mixed in SDL's callback. SDL's device
// lock is the mixer's lock.
#include <memory>
#include <string>

#include "engine/platform/audio_device.h"

// Output frames per callback: one device period.
inline constexpr uint32_t kSdlAudioPeriodFrames = 1024;

// Initialises SDL's audio (the driver named by SDL_AUDIODRIVER, if any) and
// opens the default output; null with SDL's message in error on failure.
// Matches TAudioDeviceOpener.
std::unique_ptr<TAudioDevice> OpenSdlAudioDevice(std::string* error);
