#pragma once
// TEnginePlatform: the real platform facade (TPlatform) over the
// TWin32Platform it takes over. Its construction loads the settings file,
// scans the assets and loads the string tables; its destruction takes the
// engine down in the shut-down order. EngineMain makes exactly one.
#include <memory>

#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "engine/startup/win32_platform.h"

class TEnginePlatform : public TPlatform {
 public:
  // Construction steps 1 to 14: the JPEG 2000 format, the default settings,
  // "--stringtest", "utf8modeinit", the random generator's seed, the window
  // manager's script, "computerid", "settings.xml", the data folders, the
  // asset scan, "strings.xml" and the further string files, the version
  // settings, the Ogg builder and the game-state board.
  explicit TEnginePlatform(std::unique_ptr<TWin32Platform> win32);
  // In this order: the window manager (every window and its script), the
  // platform task list, the sound manager, the vector-font rasteriser, the
  // renderer; the instance becomes null; the game-state board, the string
  // table, the asset manager, the TWin32Platform; the settings, the virtual
  // names and the exclusion list; the JPEG 2000 format; the restore tasks;
  // the HTTP session (its workers get at most 2 s to stop).
  ~TEnginePlatform() override;

  bool CreateMainWindow() { return win32_->CreateMainWindow(); }
  // Creates the sound manager on the first call and starts it; whether it
  // started (a sound manager that did not start stays).
  bool InitSound();
  // The renderer, which brings the display handler up over the main window.
  void CreateRenderer();
  TWin32Platform& Win32() { return *win32_; }

  void GetEvent(TEvent& event) override { win32_->GetEvent(event); }
  void Sleep(uint32_t milliseconds) override { win32_->Sleep(milliseconds); }
  void PostQuitMessage(int exit_code) override { win32_->PostQuitMessage(exit_code); }
  TTaskList* GetTaskList() override { return win32_->GetTaskList(); }
  TTaskList* GetRestoreTaskList() override { return restore_tasks_.get(); }
  // The first call makes the root screen window, the window manager's root,
  // at the size given; later calls do not resize it. Then the platform's
  // SetDisplay, then the renderer's clip stack starts over at the display.
  bool SetDisplay(int width, int height, bool full_screen) override;
  TDisplayMode GetDisplayMode() override { return win32_->GetDisplayMode(); }
  bool IsFullScreen() override { return win32_->IsFullScreen(); }
  bool SetFullScreen(bool on) override { return win32_->SetFullScreen(on); }
  bool IsDisplayReady() override { return win32_->IsDisplayReady(); }
  void NoteDisplayChanged() override { win32_->NoteDisplayChanged(); }
  void OutOfVideoMemory() override;
  float GetViewportScale() const override { return win32_->GetViewportScale(); }
  void SetActive(bool active) override { win32_->SetActive(active); }
  bool IsForegroundWindow() override { return win32_->IsForegroundWindow(); }
  void SetCursor(std::shared_ptr<TTexture> image, int hot_x, int hot_y, bool secondary) override {
    win32_->SetCursor(std::move(image), hot_x, hot_y, secondary);
  }
  void SetWindowTitle(const TString& text) override { win32_->SetWindowTitle(text); }
  bool OpenURL(const TString& address) override { return win32_->OpenURL(address); }
  bool StringToClipboard(const TString& text) override { return win32_->StringToClipboard(text); }
  TString ClipboardToString() override { return win32_->ClipboardToString(); }
  TString GetGameName() const override { return win32_->GetGameName(); }
  TString GetVersion() const override { return win32_->GetVersion(); }
  uint32_t Random() override { return win32_->Random().Next(); }
  TStringTable* GetStringTable() override { return win32_->GetStringTable(); }
  TSoundVolume* GetSoundManager() override { return win32_->GetSoundManager(); }
  TWindowManager* GetWindowManager() override { return win32_->GetWindowManager(); }
  TAssetManager* GetAssetManager() override { return win32_->GetAssetManager(); }
  bool IsEmbedded() const override { return win32_->IsEmbedded(); }
  bool IsHostPageMode() const override { return win32_->IsHostPage(); }
  TString GetCommandLine() const override { return TString(win32_->CommandLine().joined.c_str()); }

 private:
  std::unique_ptr<TWin32Platform> win32_;
  std::unique_ptr<TTaskList> restore_tasks_;
  bool screen_made_ = false;
  bool renderer_made_ = false;
};

// The engine's random generator seeded from the game's stream: four words,
// each (r1 x 8) x r2 + (r3 >> 3) over three successive GameRand values, in
// 32-bit arithmetic.
void SeedFromGameRand(TRandom& random);
