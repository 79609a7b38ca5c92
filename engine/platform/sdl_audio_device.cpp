/*
 * Opens an SDL output whose callback pulls the mix, while LockMixer and UnlockMixer hold that
 * callback off. The opener returns a device that is already playing, or null. Close gives back the
 * device first and the audio subsystem after it.
 */
#include "engine/platform/sdl_audio_device.h"

#include <SDL.h>

namespace {

class TSdlAudioDevice : public TAudioDevice {
 public:
  TSdlAudioDevice() : TAudioDevice(kSdlAudioPeriodFrames) {}
  // Closed here because the callback uses this object, which must still be whole until the device
  // is gone.
  ~TSdlAudioDevice() override { Close(); }

  bool Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    initialised_ = true;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    want.samples = kSdlAudioPeriodFrames;
    want.callback = &Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
      if (error) *error = SDL_GetError();
      // device_ is 0 here, so this only gives back the subsystem.
      Close();
      return false;
    }
    // SDL opens a device paused; the callbacks start with this call.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Close() override {
    if (device_ != 0) {
      // Returns once the callback has finished for good.
      SDL_CloseAudioDevice(device_);
      device_ = 0;
    }
    // The flag pairs the quit with a successful init, so a second Close does nothing.
    if (initialised_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      initialised_ = false;
    }
  }

 protected:
  // A closed device has no callback left to exclude.
  void LockMixer() override {
    if (device_ != 0) SDL_LockAudioDevice(device_);
  }
  void UnlockMixer() override {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
  }

 private:
  // SDL holds the device lock around the callback.
  static void SDLCALL Callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<TSdlAudioDevice*>(userdata);
    // len counts bytes: a stereo 16-bit frame takes 4, so 4096 bytes are 1024 frames.
    const uint32_t frames = static_cast<uint32_t>(len) / (kMixChannels * sizeof(int16_t));
    self->RenderLocked(reinterpret_cast<int16_t*>(stream), frames);
  }

  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
};

}  // namespace

std::unique_ptr<TAudioDevice> OpenSdlAudioDevice(std::string* error) {
  auto device = std::make_unique<TSdlAudioDevice>();
  if (!device->Open(error)) return nullptr;
  return device;
}
