// Bytes become the users of the preference store and the current user's
// stored volume texts: lines separated by '\n', the first two the sound
// and music levels as stored text, the others (at most 12) user names.
// The user chooser must hand its layout exactly the stored names (the first
// ten) as strings, and the count; the options window must hold its sliders
// and the sound groups' volumes within 0..1, store a moved slider's level
// within range and leave an untouched one's stored text as it was. No
// script error may occur.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/foundation/prefs.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/fake_audio_device.h"
#include "engine/script/lua/lua.h"
#include "engine/script/lua_table.h"
#include "engine/sound/sound_manager.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/slider.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"
#include "game/menus/choose_player.h"
#include "game/menus/options_window.h"
#include "game/menus/tests/support/store_app_services.h"

namespace {

constexpr size_t kMaxNames = 12;

const std::string& UserFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrane-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return std::string(made ? made : "");
  }();
  return folder;
}

// What the program holds for the whole run.
struct World {
  World() {
    SetConfig(kCipherKeyConstantSetting, "Qk9");
    SetConfig("encryptionkey", "FuzzUsersKey1");
    SetDataFolders(UserFolder().c_str(), "", "");
    manager = new TWindowManager();
    platform.window_manager = manager;
    script = new TWindowScript();
    manager->SetScript(script);
    root = new TModalWindow();
    manager->SetRootWindow(root);
    sounds = std::make_unique<TSoundManager>(
        [](std::string*) -> std::unique_ptr<TAudioDevice> { return std::make_unique<TFakeAudioDevice>(); });
    sounds->Start();
    services.store = std::make_unique<TPrefs>(false);
    script->DoLuaString(
        "gNames = {} "
        "function UpdatePlayerChoices(current, count, names) "
        "  gCurrent = current gCount = count gNames = names "
        "end");
    script->DoLuaString("return {}", -1, 1);
    empty_table = std::make_unique<TLuaTable>(script->GetState());
  }

  FakePlatform platform;
  RecordingDisplay display{800, 600, false};
  TWindowManager* manager;
  TWindowScript* script;
  TModalWindow* root;
  std::unique_ptr<TSoundManager> sounds;
  StoreAppServices services;
  std::unique_ptr<TLuaTable> empty_table;
};

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else if (data[i] != 0) {
      lines.back() += static_cast<char>(data[i]);
    }
  }
  return lines;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The script's gNames[index] as bytes; false when it is not a string.
bool ReceivedName(lua_State* L, int index, std::string* name) {
  lua_pushstring(L, "gNames");
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_pushnumber(L, index);
  lua_gettable(L, -2);
  const bool is_string = lua_type(L, -1) == LUA_TSTRING;
  if (is_string) name->assign(lua_tostring(L, -1), lua_strlen(L, -1));
  lua_pop(L, 2);
  return is_string;
}

double GlobalNumber(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_gettable(L, LUA_GLOBALSINDEX);
  const double value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (UserFolder().empty()) __builtin_trap();
  static World* world = new World();
  TPrefs& prefs = *world->services.store;
  std::vector<std::string> lines = Lines(data, size);
  while (lines.size() < 2) lines.emplace_back();
  if (lines.size() > kMaxNames + 2) lines.resize(kMaxNames + 2);
  for (int user = prefs.GetUserCount(); user-- > 0;) prefs.RemoveUser(user);
  const int count = static_cast<int>(lines.size() - 2);
  for (int i = 0; i < count; ++i) prefs.SetString("name", lines[i + 2].c_str(), i, false);
  const int current = count > 0 ? static_cast<int>(data[0] % count) : -1;
  prefs.SetInt("curuser", current, -1, false);
  if (current >= 0) {
    prefs.SetString("soundlevel", lines[0].c_str(), current, false);
    prefs.SetString("musiclevel", lines[1].c_str(), current, false);
  }

  lua_State* L = world->script->GetState();
  const int top = lua_gettop(L);
  world->script->DoLuaString("gCount = -99 gNames = {}");
  TWindowStyle style(world->empty_table.get());
  auto* chooser = new TChoosePlayer();
  world->root->AddChild(chooser, false);
  chooser->PostInit(&style);
  Check(static_cast<int>(GlobalNumber(L, "gCurrent")) == current);
  Check(static_cast<int>(GlobalNumber(L, "gCount")) == count);
  for (int i = 0; i < count && i < TChoosePlayer::kMaxListedUsers; ++i) {
    std::string received;
    Check(ReceivedName(L, i + 1, &received));
    Check(received == prefs.GetString("name", TString(), i).CStr());
  }
  std::string extra;
  Check(!ReceivedName(L, std::min(count, TChoosePlayer::kMaxListedUsers) + 1, &extra));

  auto* options = new TOptions();
  world->root->AddChild(options, false);
  TSlider* sliders[2] = {};
  for (int i = 0; i < 2; ++i) {
    sliders[i] = new TSlider();
    sliders[i]->SetName(i == 0 ? "sfxlevelslider" : "musiclevelslider");
    options->AddChild(sliders[i], false);
  }
  options->PostInit(&style);
  world->manager->ProcessMessages();
  for (int group : {0, 1000, 1001}) {
    const float volume = world->sounds->GetGroupVolume(group);
    Check(volume >= 0.0f && volume <= 1.0f);
  }
  // The player moves the effects slider: its level is stored within
  // range. The music slider, untouched, leaves its stored text alone.
  const float moved_to = size > 0 ? static_cast<float>(data[size - 1]) / 255.0f : 0.5f;
  const bool moves = moved_to != sliders[0]->GetValue();
  sliders[0]->SetValue(moved_to, false);
  const TString music_before = current >= 0 ? prefs.GetString("musiclevel", TString(), current) : TString();
  options->SaveVolumes();
  if (current >= 0) {
    const int stored = prefs.GetInt("soundlevel", 750, current);
    if (moves) Check(stored >= 0 && stored <= 1000);
    Check(prefs.GetString("musiclevel", TString(), current) == music_before);
  }
  Check(lua_gettop(L) == top);

  world->root->RemoveChild(chooser);
  world->root->RemoveChild(options);
  delete chooser;
  delete options;
  return 0;
}
