// Who wins a setting: the game's own settings, then the platform's defaults
// and "settings.xml", then the values the start-up derives, then the
// command line's "options=" pairs, then anything written while the game
// runs. Each key below is written at two or more of those layers; the last
// write wins (but the game name and version are the platform's).
#include "engine/foundation/string_table.h"
#include "engine/startup/tests/engine/engine_test_support.h"

namespace engine_test {
namespace {

// The tests lay settings or files in the private folders, run the engine and read the result
// inside the main routine, because a run empties the settings at its end. What SetConfig writes
// before Run is the game's own layer, and what it writes inside the lambda is the running game's.
class PrecedenceTest : public EngineTest {};

TEST_F(PrecedenceTest, TheLastLayerThatWritesAKeyWins) {
  // A real folder, not the link UseProjectAssets makes: writing settings.xml through that link
  // would change the build's own assets. The string table is the one project file copied in.
  fs::create_directory(program_folder_ + "/assets");
  fs::copy_file(std::string(KESTRANE_BUILD_ASSETS_DIR) + "/strings.xml", program_folder_ + "/assets/strings.xml");
  WriteAsset("settings.xml",
             "<?xml version=\"1.0\"?>\n<settings>\n"
             "  <configured>xml</configured>\n"
             "  <memorymax>5</memorymax>\n"
             "  <gamename>Other</gamename>\n"
             "  <version>9.9</version>\n"
             "  <installkey>xml</installkey>\n"
             "  <startupdir>xml</startupdir>\n"
             "  <optioned>xml</optioned>\n"
             "  <late>xml</late>\n"
             "</settings>\n");
  SetConfig("configured", "game");
  SetConfig("kept", "game");
  SetConfig("memorymax", "game");
  SetConfig("optioned", "game");

  struct Case {
    const char* key;
    std::string expected;
    const char* why;
  };
  // The late key passes through three layers: xml from the file, cmd from options=, then main from
  // the lambda. The startupdir key is not among the options= pairs, so the start-up's value stays.
  const Case cases[] = {
      {"kept", "game", "nothing else writes it"},
      {"configured", "xml", "settings.xml after the game's settings"},
      {"memorymax", "5", "settings.xml after the platform's defaults"},
      {"gamename", "Kestrane", "the name in use, written after settings.xml"},
      {"version", "0.1.0.0", "the version in use, written after settings.xml"},
      {"startupdir", start_folder_, "the start-up's value after settings.xml"},
      {"installkey", "cmd", "options= after the start-up's value"},
      {"optioned", "cmd", "options= after settings.xml"},
      {"late", "main", "the running game after options="},
  };
  // Shows that the checks were reached, since they sit in the lambda and would be missed without a
  // failure if it did not run.
  bool ran = false;
  ASSERT_EQ(Run({"options=optioned=cmd&installkey=cmd&late=cmd"},
                [&](TPlatform*, const TString&) {
                  ran = true;
                  SetConfig("late", "main");
                  for (const Case& c : cases) EXPECT_STREQ(GetConfig(c.key).CStr(), c.expected.c_str()) << c.why;
                }),
            0);
  EXPECT_TRUE(ran);
}

TEST_F(PrecedenceTest, SettingsOfTheFileReachThePlatform) {
  WriteAsset("settings.xml", "<settings><viewportscale>2</viewportscale></settings>");
  ASSERT_EQ(Run({}, [&](TPlatform* platform, const TString&) {
              EXPECT_FLOAT_EQ(platform->GetViewportScale(), 2.0f);
              SetConfig("viewportscale", "0");
              EXPECT_FLOAT_EQ(platform->GetViewportScale(), 2.0f) << "a scale that is not positive is ignored";
              // 1e300 fits a double but is beyond a float's largest value, about 3.4e38.
              SetConfig("viewportscale", "1e300");
              EXPECT_FLOAT_EQ(platform->GetViewportScale(), 2.0f) << "nor one a float cannot hold";
              platform->SetDisplay(800, 600, false);
              // The scale becomes 1 although the setting still holds 1e300.
              EXPECT_FLOAT_EQ(platform->GetViewportScale(), 1.0f) << "SetDisplay sets it back";
            }),
            0);
}

TEST_F(PrecedenceTest, AMissingOrBrokenSettingsFileAddsNothing) {
  fs::create_directory(program_folder_ + "/assets");
  // The null entry must stay first, as later passes leave a settings.xml behind for the next to
  // overwrite. The others are a wrong root, a root that is itself the key, bytes that are no XML,
  // and an empty file.
  const char* const files[] = {nullptr, "<other><x>1</x></other>", "<x>1</x>", "\x01\x02 not xml", ""};
  for (const char* text : files) {
    if (text) WriteAsset("settings.xml", text);
    ASSERT_EQ(Run({"--multiple"}, [&](TPlatform*, const TString&) {
                EXPECT_TRUE(GetConfig("x").IsEmpty()) << (text ? text : "(no file)");
              }),
              0);
    // The run emptied the settings, so the next pass needs the game's own again.
    WriteGameSettings();
  }
}

// String files in the data folders join the table when their names begin
// with "string" and hold ".xml".
TEST_F(PrecedenceTest, StringFilesOfTheUserFolderJoinTheTable) {
  UseProjectAssets();
  const auto sheet = [](const char* label, const char* text) {
    return std::string("<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table><Row><Cell><Data>") + label +
           "</Data></Cell><Cell><Data>" + text + "</Data></Cell></Row></Table></Worksheet></Workbook>\n";
  };
  fs::create_directories(UserFolder());
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // Run.
  std::ofstream(UserFolder() + "/strings_de.xml") << sheet("greeting", "Hallo");
  std::ofstream(UserFolder() + "/mystrings.xml") << sheet("other", "Mine");
  ASSERT_EQ(Run({}, [&](TPlatform* platform, const TString&) {
              TStringTable* strings = platform->GetStringTable();
              EXPECT_STREQ(strings->GetString("windowtitle").CStr(), "Kestrane");
              EXPECT_STREQ(strings->GetString("greeting").CStr(), "Hallo");
              // Checks just that the text was not loaded, and leaves open what an unknown label
              // gives.
              EXPECT_STRNE(strings->GetString("other").CStr(), "Mine");
            }),
            0);
}

}  // namespace
}  // namespace engine_test
