#pragma once
// EngineMain in-process over the fake native layer, the recording
// stand-ins and the real renderer on the recording fake display: a private program folder (its assets, harness and plug-ins are
// what the test puts there), private data and desktop folders, and one log
// that every seam records into in call order. The current folder, the
// settings and the file layer's names are restored afterwards.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/asset_scan.h"
#include "engine/foundation/config.h"
#include "engine/foundation/task.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/file_system.h"
#include "engine/startup/engine_main.h"
#include "engine/startup/fake_native_layer.h"
#include "engine/startup/portal_modes.h"
#include "engine/startup/subsystem_standins.h"
#include "engine/windows/game_state.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/tests/support/recording_display.h"

namespace engine_test {

namespace fs = std::filesystem;

using TMain = std::function<void(TPlatform*, const TString&)>;

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Records its own deletion.
class RecordingTask : public TTask {
 public:
  RecordingTask(TRecordingLog* log, std::string name) : log_(log), name_(std::move(name)) {}
  ~RecordingTask() override { Record(log_, name_ + " deleted"); }
  bool DoTask() override { return true; }

 private:
  TRecordingLog* log_;
  std::string name_;
};

class RecordingModal : public TModalWindow {
 public:
  explicit RecordingModal(TRecordingLog* log) : log_(log) {}
  ~RecordingModal() override { Record(log_, "modal window deleted"); }

 private:
  TRecordingLog* log_;
};

// Sees every write of the board, and says whether the platform was still
// there when the board let it go.
class RecordingHandler : public TGameStateHandler {
 public:
  explicit RecordingHandler(TRecordingLog* log) : log_(log) {}
  ~RecordingHandler() override {
    Record(log_, TPlatform::Instance() ? "board handler deleted (platform)" : "board handler deleted (no platform)");
  }
  bool OnSetState(const char* key, const char* value) override {
    Record(log_, std::string("state ") + key + "=" + value);
    return false;
  }

 private:
  TRecordingLog* log_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder_.Path().empty());
    start_folder_ = platform::CurrentDirectory();
    program_folder_ = folder_.Path() + "/program";
    data_home_ = folder_.Path() + "/data";
    desktop_ = folder_.Path() + "/desktop";
    for (const std::string& f : {program_folder_, data_home_, desktop_}) fs::create_directory(f);
    SetEnvironment("XDG_DATA_HOME", data_home_);
    SetEnvironment("XDG_DESKTOP_DIR", desktop_);
    native_.program_path = program_folder_ + "/kestrane";
    display_.emplace();
    WriteGameSettings();
  }

  // The settings the game writes before the engine starts (a run empties
  // them at its end).
  static void WriteGameSettings() {
    SetConfig("gamename", "Kestrane");
    SetConfig("publisher", "Lurka");
    SetConfig("utf8mode", "1");
    SetConfig("encryptionkey", "TestKeyAbcde");
  }

  void TearDown() override {
    platform::ChangeDirectory(start_folder_);
    for (const auto& [name, value] : saved_environment_) {
      if (value.has_value) {
        setenv(name.c_str(), value.text.c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    SetLogFile(nullptr);
    ClearConfig();
    ClearVirtualFiles();
    ClearExclusionList();
    display_.reset();
    ResetPortalModes();
    Main() = nullptr;
  }

  void SetEnvironment(const std::string& name, const std::string& value) {
    const char* old = getenv(name.c_str());
    saved_environment_.push_back({name, {old != nullptr, old ? old : ""}});
    setenv(name.c_str(), value.c_str(), 1);
  }

  // The project's generated assets as the program's assets folder.
  void UseProjectAssets() { fs::create_directory_symlink(KESTRANE_BUILD_ASSETS_DIR, program_folder_ + "/assets"); }
  // A file below the program's own assets folder.
  void WriteAsset(const std::string& name, const std::string& text) {
    const fs::path path = fs::path(program_folder_) / "assets" / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // A module built beside the platform tests, put into the program folder.
  void InstallModule(const std::string& built, const std::string& as) {
    fs::copy_file(fs::path(KESTRANE_TEST_MODULES) / built, fs::path(program_folder_) / as);
  }

  // EngineMain with the arguments after the program name; main runs as the
  // game's main routine.
  int Run(std::vector<std::string> arguments, TMain main = nullptr) {
    arguments.insert(arguments.begin(), native_.program_path);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    Main() = std::move(main);
    return EngineMain(static_cast<int>(arguments.size()), argv.data(), &Trampoline, false, native_, subsystems_);
  }

  std::string UserFolder() const { return data_home_ + "/Lurka/Kestrane"; }
  std::string CommonFolder() const { return data_home_ + "/Lurka/Kestrane-common"; }
  std::vector<std::string>& Trace() { return log_.lines; }

  TempFolder folder_;
  std::string start_folder_;
  std::string program_folder_;
  std::string data_home_;
  std::string desktop_;
  TRecordingLog log_;
  TFakeNativeLayer native_{&log_};
  TStandInSubsystems subsystems_{&log_};
  // The real renderer on an 800 x 600 fake display with a valid device; its
  // call log and back buffer record what the engine drew.
  std::optional<RecordingDisplay> display_;

 private:
  struct SavedValue {
    bool has_value;
    std::string text;
  };
  static TMain& Main() {
    static TMain main;
    return main;
  }
  static int Trampoline(TPlatform* platform, const TString& command_line) {
    if (Main()) Main()(platform, command_line);
    return 0;
  }

  std::vector<std::pair<std::string, SavedValue>> saved_environment_;
};

}  // namespace engine_test
