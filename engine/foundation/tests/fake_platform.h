#pragma once
// A platform facade for tests: it owns a task list and a string table, and
// records what the engine asked of it. Constructing it makes it
// TPlatform::Instance for the length of the test.
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/string_table.h"
#include "engine/foundation/task_list.h"

class FakePlatform : public TPlatform {
 public:
  TTaskList* GetTaskList() override { return &tasks; }
  bool IsDisplayReady() override { return display_ready; }
  bool IsForegroundWindow() override { return foreground; }
  void PostQuitMessage(int exit_code) override { quit_codes.push_back(exit_code); }
  bool StringToClipboard(const TString& text) override {
    clipboard = text;
    return true;
  }
  TString ClipboardToString() override { return clipboard; }
  bool GetViewportScale(float* scale) const override {
    *scale = viewport_scale;
    return embedded;
  }
  TStringTable* GetStringTable() override { return &strings; }
  TSoundVolume* GetSoundManager() override { return sound; }
  TWindowManager* GetWindowManager() override { return window_manager; }
  bool IsEmbedded() const override { return embedded; }
  TString GetCommandLine() const override { return command_line; }

  TTaskList tasks;
  TStringTable strings;
  TSoundVolume* sound = nullptr;
  TWindowManager* window_manager = nullptr;
  bool display_ready = true;
  bool foreground = true;
  bool embedded = false;
  float viewport_scale = 1.0f;
  TString command_line;
  TString clipboard;
  std::vector<int> quit_codes;
};
