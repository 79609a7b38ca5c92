// TAssetMap: probing by extension, the kind chosen by the extension, keys,
// ownership, auto load and the messages of a miss.
#include "engine/render/asset_map.h"

#include <list>
#include <string>

#include "engine/render/animated_texture.h"
#include "engine/render/model.h"
#include "engine/render/tests/texture/texture_support.h"
#include "engine/script/script_code.h"
#include "engine/sound/ogg_data_source.h"
#include "engine/sound/sound.h"

namespace {

// Tests fill a TAssetMap by name and then check the result from two sides: through the map's typed
// getters, and through the shared asset manager under the key the asset registered for itself.
// SetUp must have put the virtual and in-memory files in place first, since adding a name probes
// for a file. The manager's entries do not keep an asset alive, so an asset that outlasts the
// local pointers shows that the map owns it. Failures are read from the trace log.
class AssetMapTest : public TextureTest {
 public:
  void SetUp() override {
    TextureTest::SetUp();
    RegisterOggBuilder();
    Alias("ui/logo.jpg", "jpeg_decoder/color.jpg");
    Alias("anim/walk.xml", "anim_xml_reader/strip.xml");
    Alias("anim/strip.png", "anim_xml_reader/strip.png");
    // "anim/walk" now exists both as .xml and as .png, so what the bare name loads shows which
    // extension is probed first.
    Alias("anim/walk.png", "png_decoder/rgb8.png");
    RegisterVirtualFile("snd/hit.ogg", KESTRANE_BUILD_ASSETS_DIR "/audio/sfx/second_batch/interface/sfx_over.ogg");
    AddFile("scripts/go.lua", "return 1");
    // An unclosed parenthesis does not compile, so the file is found by probing but fails to load.
    AddFile("scripts/broken.lua", "return (");
    AddFile("docs/readme.txt", "text");
    AddFile("bad.png", "not a picture");
  }
  void AddFile(const std::string& name, std::string bytes) {
    files_.push_back(std::move(bytes));
    RegisterMemoryFile(name.c_str(), files_.back().data(), files_.back().size());
  }
  // A list, because RegisterMemoryFile is given the address of the bytes. Adding more files to a
  // vector could move the strings and, with them, the characters of short ones.
  std::list<std::string> files_;
};

TEST_F(AssetMapTest, NamesFindTheirFilesAndKinds) {
  TAssetMap map;
  // Backslashes become slashes; ".jpg" is found by probing.
  map.AddAsset("ui\\logo");
  TTexturePtr logo = map.GetTexture("ui/logo");
  ASSERT_NE(nullptr, logo);
  EXPECT_EQ(logo, map.GetTexture("ui\\logo"));
  // The manager's key keeps the requested name and adds ":tex"; the probed extension shows up only
  // in image_name.
  EXPECT_EQ(logo, TTexture::Find("ui/logo:tex"));
  EXPECT_STREQ("ui/logo.jpg", logo->GetData()->image_name.CStr());
  // The name with its extension is another entry, missing here.
  EXPECT_EQ(nullptr, map.GetTexture("ui/logo.jpg"));
  EXPECT_TRUE(Traced("Texture asset not found: ui/logo.jpg (auto load set to false)"));

  // ".xml" is probed before ".png".
  map.AddAsset("anim/walk");
  TAnimatedTexturePtr walk = map.GetAnimatedTexture("anim/walk");
  ASSERT_NE(nullptr, walk);
  // Four frames come from the animation file; walk.png would have given a plain texture.
  EXPECT_EQ(4, walk->GetFrameCount());
  EXPECT_EQ(walk, std::static_pointer_cast<TAnimatedTexture>(assets.Find("anim/walk::")));

  // A mesh and a script, under the requested name.
  map.AddAsset("fixtures/mesh_reader/cube");
  std::shared_ptr<TAsset> mesh = assets.Find("fixtures/mesh_reader/cube");
  ASSERT_NE(nullptr, mesh);
  EXPECT_TRUE(mesh->IsKindOf(TModel::ClassId()));
  map.AddAsset("scripts/go");
  std::shared_ptr<TAsset> script = assets.Find("scripts/go");
  ASSERT_NE(nullptr, script);
  EXPECT_TRUE(script->IsKindOf(TScriptCode::ClassId()));

  // The map owns what it holds: the manager's entries stay live with it.
  const int count = map.GetCount();
  // A lookup that hits adds no entry, so the count stays as it was.
  EXPECT_EQ(logo, map.GetTexture("ui/logo"));
  EXPECT_EQ(count, map.GetCount());
  // With the local pointers gone, only the map can still keep these assets alive for the two finds
  // below.
  logo.reset();
  walk.reset();
  mesh.reset();
  script.reset();
  EXPECT_NE(nullptr, TTexture::Find("ui/logo:tex"));
  EXPECT_NE(nullptr, assets.Find("fixtures/mesh_reader/cube"));
}

TEST_F(AssetMapTest, ASoundKeepsItsWholeNameAndGroup) {
  TAssetMap map;
  map.AddAsset("snd/hit?group=1000");
  std::shared_ptr<TSound> hit = map.GetSound("snd/hit?group=1000");
  ASSERT_NE(nullptr, hit);
  EXPECT_EQ(1000, hit->GetData()->group);
  // The options stay in the name, and the group, 1000, appears again at the end of the manager's
  // key.
  EXPECT_EQ(hit, std::static_pointer_cast<TSound>(assets.Find("snd/hit?group=1000;0;1000")));
  // Without its option the name is a different entry, which was never added.
  EXPECT_EQ(nullptr, map.GetSound("snd/hit"));
  EXPECT_TRUE(Traced("Sound asset not found: snd/hit"));
  // Asked as another kind: empty, without a message.
  EXPECT_EQ(nullptr, map.GetTexture("snd/hit?group=1000"));
  EXPECT_FALSE(Traced("Texture asset not found: snd/hit"));
}

TEST_F(AssetMapTest, AnotherKindAnswersEmptyWithoutAMessage) {
  TAssetMap map;
  map.AddAsset("ui/logo");
  // The entry exists but holds a texture. That counts as a wrong kind, not as a miss, so nothing
  // is traced.
  EXPECT_EQ(nullptr, map.GetSound("ui/logo"));
  EXPECT_EQ(nullptr, map.GetAnimatedTexture("ui/logo"));
  EXPECT_FALSE(Traced("asset not found"));
}

TEST_F(AssetMapTest, FailuresAreTracedUnlessQuiet) {
  struct Row {
    const char* name;
    const char* message;  // traced when not quiet
  };
  const Row rows[] = {
      {"nothing/here",
       "TAssetMap::AddAsset: Failed to find asset nothing/here with any standard extension (jpg/jp2/png/anm/xml/ogg/mesh)"},
      {"docs/readme.txt", "TAssetMap::AddAsset: Error loading docs/readme.txt"},
      {"bad?alpha", "TAssetMap::AddAsset: Error loading bad.png?alpha"},
      {"scripts/broken", "TAssetMap::AddAsset: Error loading scripts/broken.lua"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TAssetMap map;
    // The quiet call has to come first, because a message left by the loud call would still be in
    // the log.
    map.AddAsset(r.name, nullptr, true);
    EXPECT_FALSE(Traced(r.message));
    map.AddAsset(r.name);
    EXPECT_TRUE(Traced(r.message));
    EXPECT_EQ(nullptr, map.GetTexture(r.name));
  }
}

TEST_F(AssetMapTest, AutoLoadAndGivenAssets) {
  TAssetMap map;
  EXPECT_EQ(nullptr, map.GetTexture("ui/logo"));
  EXPECT_TRUE(Traced("Texture asset not found: ui/logo (auto load set to false)"));
  map.auto_load = true;
  TTexturePtr logo = map.GetTexture("ui/logo");
  ASSERT_NE(nullptr, logo);
  EXPECT_EQ(logo, map.GetTexture("ui/logo"));
  // A miss with auto load on tries to load first; the message then carries the setting, true.
  EXPECT_EQ(nullptr, map.GetAnimatedTexture("nothing"));
  EXPECT_TRUE(Traced("Animated texture asset not found: nothing (auto load set to true)"));

  // A given asset is stored as it is: no file is looked for.
  auto target = TTexture::CreateRenderTarget(4, 4, false);
  map.AddAsset("made\\here", target);
  // A given asset's name has its backslashes turned too, so "made\\here" answers to "made/here".
  EXPECT_EQ(target, map.GetTexture("made/here"));
  EXPECT_FALSE(Traced("made/here"));

  // AddAssets adds every name up to the null pointer.
  const char* const names[] = {"anim/walk", "snd/hit", nullptr};
  // AddAssets gets no count, so the list must end with the null pointer.
  map.AddAssets(names);
  EXPECT_NE(nullptr, map.GetAnimatedTexture("anim/walk"));
  EXPECT_NE(nullptr, map.GetSound("snd/hit"));
}

TEST_F(AssetMapTest, TheMapReleasesItsAssetsWhenItGoes) {
  std::weak_ptr<TTexture> logo;
  {
    TAssetMap map;
    map.AddAsset("ui/logo");
    // The temporary pointer dies with this statement and the weak one owns nothing, so from here
    // the map is the sole owner.
    logo = map.GetTexture("ui/logo");
    EXPECT_FALSE(logo.expired());
  }
  EXPECT_TRUE(logo.expired());
}

}  // namespace
