/*
 * Lets engine code run without a real window, display or clock. Setters store their arguments in
 * public fields and getters read those fields back, so a test fills in fields before running the
 * code and inspects them afterwards. The display calls share one mode field, so a change made
 * through one shows in the others. Nothing here waits or fails, and sleeps and quit requests are
 * only recorded.
 */
#pragma once
// A platform facade for tests: it owns a task list, a restore task list and
// a string table, answers from plain fields and records what the engine
// asked of it. Constructing it makes it TPlatform::Instance for the length
// of the test.
#include <memory>
#include <utility>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/foundation/task_list.h"

class FakePlatform : public TPlatform {
 public:
  // Every poll reports quit, so a loop that pumps events until quit ends at its first poll instead
  // of spinning.
  void GetEvent(TEvent& event) override { event = TEvent{kEventQuit}; }
  // Returns at once and adds up the requests: Sleep(10) then Sleep(5) leaves slept at 15.
  void Sleep(uint32_t milliseconds) override { slept += milliseconds; }
  void PostQuitMessage(int exit_code) override { quit_codes.push_back(exit_code); }
  TTaskList* GetTaskList() override { return &tasks; }
  TTaskList* GetRestoreTaskList() override { return &restore_tasks; }
  bool SetDisplay(int width, int height, bool full_screen) override {
    mode = TDisplayMode{width, height, full_screen};
    return true;
  }
  TDisplayMode GetDisplayMode() override { return mode; }
  bool IsFullScreen() override { return mode.full_screen; }
  // Changes the flag alone. After SetDisplay(800, 600, false), SetFullScreen(true) leaves an 800
  // by 600 full-screen mode.
  bool SetFullScreen(bool on) override {
    mode.full_screen = on;
    return true;
  }
  bool IsDisplayReady() override { return display_ready; }
  void NoteDisplayChanged() override {}
  void OutOfVideoMemory() override {}
  float GetViewportScale() const override { return viewport_scale; }
  void SetActive(bool on) override { active = on; }
  bool IsForegroundWindow() override { return foreground; }
  // Keeps a share of the picture, so it lives until the next call or the end of the fake. A null
  // picture still counts as a call; the last argument is dropped.
  void SetCursor(std::shared_ptr<TTexture> image, int hot_x, int hot_y, bool) override {
    ++cursor_sets;
    cursor_image = std::move(image);
    cursor_hot_spot = {hot_x, hot_y};
  }
  void SetWindowTitle(const TString& text) override { title = text; }
  bool OpenURL(const TString& address) override {
    opened.push_back(address);
    return true;
  }
  bool StringToClipboard(const TString& text) override {
    clipboard = text;
    return true;
  }
  TString ClipboardToString() override { return clipboard; }
  TString GetGameName() const override { return "Kestrane"; }
  TString GetVersion() const override { return "1.0.0.0"; }
  // Counts up from next_random.
  uint32_t Random() override { return next_random++; }
  TStringTable* GetStringTable() override { return &strings; }
  TSoundVolume* GetSoundManager() override { return sound; }
  TWindowManager* GetWindowManager() override { return window_manager; }
  TAssetManager* GetAssetManager() override { return asset_manager; }
  bool IsEmbedded() const override { return embedded; }
  bool IsHostPageMode() const override { return host_page; }
  TString GetCommandLine() const override { return command_line; }

  TTaskList tasks;
  TTaskList restore_tasks;
  TStringTable strings;
  // These three are borrowed: the fake never deletes them, and their getters return null until a
  // test sets them.
  TSoundVolume* sound = nullptr;
  TWindowManager* window_manager = nullptr;
  TAssetManager* asset_manager = nullptr;
  TDisplayMode mode;
  bool display_ready = true;
  bool foreground = true;
  bool embedded = false;
  bool host_page = false;
  bool active = true;
  // Set this first to choose the sequence; by default Random() gives 1, 2, 3.
  uint32_t next_random = 1;
  uint32_t slept = 0;
  float viewport_scale = 1.0f;
  TString command_line;
  TString title;
  TString clipboard;
  std::vector<TString> opened;
  std::vector<int> quit_codes;
  // The cursor calls: how many, and the last one's picture and hot spot.
  int cursor_sets = 0;
  std::shared_ptr<TTexture> cursor_image;
  std::pair<int, int> cursor_hot_spot;
};
