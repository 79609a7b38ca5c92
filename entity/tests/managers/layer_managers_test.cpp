// The layer's window manager (window list, quit counter, shut-down) and its
// start-up object (class-definition script, class table).
#include <algorithm>

#include "engine/foundation/config.h"
#include "entity/class_definition.h"
#include "entity/engine_manager.h"
#include "entity/layer_window_manager.h"
#include "entity/static_entity_2d.h"
#include "entity/tests/support/layer_script_test_support.h"

namespace {

// Records what the layer told it into a shared log.
class LogWindow : public core::ManagedWindow {
 public:
  LogWindow(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnQuitRequest() override {
    log_->push_back(name_ + " quit");
    if (on_quit) on_quit();
  }
  void OnRelease() override { log_->push_back(name_ + " release"); }
  void SendCustomGameMessage(const TString& command) override { log_->push_back(name_ + " " + command.CStr()); }

  std::function<void()> on_quit;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class LayerManagersTest : public LayerScriptTest {
 protected:
  // The quit script counts its runs in a global.
  void UseCountingQuitScript() { AddFile("scripts/quitverify.lua", "gQuitRuns = (gQuitRuns or 0) + 1"); }
  int QuitRuns() { return GlobalInt("gQuitRuns"); }
};

TEST_F(LayerManagersTest, WindowsAreListedOnceInRegistrationOrder) {
  std::vector<std::string> log;
  LogWindow a(&log, "a"), b(&log, "b");
  core::WindowManager::RegisterWindow(&a);
  EXPECT_EQ(core::WindowManager::Instance()->GetWindows().size(), 0u) << "nothing is listed before the instance";

  core::WindowManager* manager = core::WindowManager::Instance();
  EXPECT_EQ(manager->GetTopWindow(), nullptr);
  core::WindowManager::RegisterWindow(&a);
  core::WindowManager::RegisterWindow(&b);
  core::WindowManager::RegisterWindow(&a);
  EXPECT_EQ(manager->GetWindows(), (std::vector<core::ManagedWindow*>{&a, &b}));
  EXPECT_EQ(manager->GetTopWindow(), &b);
  core::WindowManager::UnregisterWindow(&b);
  EXPECT_EQ(manager->GetTopWindow(), &a);
  core::WindowManager::UnregisterWindow(&a);
  EXPECT_EQ(manager->GetTopWindow(), nullptr);
}

// Events counted after a close request (the close event counts first): the
// quit script runs again at the 51st, once; a new request re-arms the count.
TEST_F(LayerManagersTest, TheQuitScriptRunsOnceAfterFiftyCountedEvents) {
  UseCountingQuitScript();
  core::WindowManager* manager = core::WindowManager::Instance();
  struct Case {
    const char* what;
    int events_before_rearm;  // -1: no second request
    int events;
    int runs;
  };
  const Case cases[] = {
      {"50 counted events", -1, 50, 0},
      {"51 counted events", -1, 51, 1},
      {"many events run it once", -1, 500, 1},
      {"re-armed at 30 counts from 0 again", 30, 50, 0},
      {"re-armed at 30, then 51", 30, 51, 1},
  };
  for (const Case& c : cases) {
    Run("gQuitRuns = 0");
    manager->NotifyAll();
    if (c.events_before_rearm >= 0) {
      for (int i = 0; i < c.events_before_rearm; ++i) manager->RequestQuit();
      manager->NotifyAll();
    }
    for (int i = 0; i < c.events; ++i) manager->RequestQuit();
    EXPECT_EQ(QuitRuns(), c.runs) << c.what;
    EXPECT_EQ(manager->IsQuitArmed(), c.runs == 0) << c.what;
    // Leave it disarmed for the next case.
    for (int i = 0; i < 60; ++i) manager->RequestQuit();
  }

  Run("gQuitRuns = 0");
  for (int i = 0; i < 1000; ++i) manager->RequestQuit();
  EXPECT_EQ(QuitRuns(), 0) << "unarmed, events count for nothing";
}

// Every window still listed is told, over a copy of the list: a window that
// unregisters itself and the next one while told breaks nothing.
TEST_F(LayerManagersTest, NotifyAndReleaseWalkACopyOfTheList) {
  std::vector<std::string> log;
  LogWindow a(&log, "a"), b(&log, "b"), c(&log, "c");
  core::WindowManager* manager = core::WindowManager::Instance();
  for (LogWindow* w : {&a, &b, &c}) core::WindowManager::RegisterWindow(w);
  a.on_quit = [&] {
    core::WindowManager::UnregisterWindow(&a);
    core::WindowManager::UnregisterWindow(&b);
  };
  manager->NotifyAll();
  EXPECT_EQ(log, (std::vector<std::string>{"a quit", "c quit"}));
  log.clear();

  auto entity = TestEntity::Create("ticked");
  KVTimeContext::Instance()->Register(entity);
  KVMouseContext::Instance()->SetListener(entity, true);
  const std::weak_ptr<KVTimeContext> time_before = KVTimeContext::Instance();
  manager->ReleaseAll();
  EXPECT_EQ(log, (std::vector<std::string>{"c release"}));
  EXPECT_TRUE(time_before.expired()) << "the contexts start afresh";
  EXPECT_TRUE(KVTimeContext::Instance()->GetEntities().empty());
  EXPECT_TRUE(KVMouseContext::Instance()->GetListeners().empty());
  EXPECT_EQ(entity.use_count(), 1) << "the contexts let go of the entity";
}

// Entities live on in the contexts only; releasing the layer frees every
// sprite they held.
TEST_F(LayerManagersTest, ReleaseAllFreesTheLayersSprites) {
  Run("D = {label = 'held', position = {{x = 1, y = 2}}}");
  const int32_t before = TSprite::GetLiveCount();
  for (int i = 0; i < 3; ++i) {
    auto entity = StaticEntity2D::Create("missing", TVec2());
    entity->LoadFromTable(*Global("D"));
    KVMouseContext::Instance()->SetListener(entity, true);
  }
  EXPECT_EQ(TSprite::GetLiveCount(), before + 3);
  core::WindowManager::Instance()->ReleaseAll();
  EXPECT_EQ(TSprite::GetLiveCount(), 0);
  EXPECT_EQ(GetConfig("current_sprite_count"), TString("0"));
}

TEST_F(LayerManagersTest, WriteOnDebugConsoleIsBoundAndDoesNothing) {
  Run("gHas = type(WriteOnDebugConsole)");
  EXPECT_EQ(script_->GetGlobalString("gHas"), TString("nil")) << "bound only when the instance is made";
  core::WindowManager::Instance();
  Run("gHas = type(WriteOnDebugConsole)  gResult = 'unset'  gResult = WriteOnDebugConsole('to nobody')"
      "  gResult = (gResult == nil) and 'nil' or 'a value'");
  EXPECT_EQ(script_->GetGlobalString("gHas"), TString("function"));
  EXPECT_EQ(script_->GetGlobalString("gResult"), TString("nil")) << "it answers nothing";
}

TEST_F(LayerManagersTest, TheClassTableComesFromTheProjectScript) {
  RegisterVirtualFile("assets/scripts/integration/classdefinition.lua",
                      KESTRANE_BUILD_ASSETS_DIR "/scripts/integration/classdefinition.lua");
  core::ClassDefinition* classes = core::EngineManager::Instance()->GetClassDefinition();
  ASSERT_NE(classes, nullptr);
  EXPECT_EQ(classes, core::ClassDefinition::Instance());

  // Parents along the chain of every entity class end at KVAssetConfig.
  auto chain = [&](const char* name) {
    std::string path;
    const core::ClassDefinition::Entry* entry = nullptr;
    for (const auto& [id, e] : classes->GetEntries())
      if (e.name == TString(name)) entry = &e;
    for (int hops = 0; entry && hops < 16; ++hops) {
      path += std::string(path.empty() ? "" : " ") + entry->name.CStr();
      entry = classes->Find(entry->parent_id);
    }
    return path;
  };
  EXPECT_EQ(chain("Button2D"), "Button2D StaticEntity2D CustomEntity2D KVEntity2D KVEntity KVAssetConfig");
  EXPECT_EQ(chain("TextEntity2D"), "TextEntity2D StaticEntity2D CustomEntity2D KVEntity2D KVEntity KVAssetConfig");
  EXPECT_EQ(chain("AnimatedEntity"), "AnimatedEntity CustomEntity2D KVEntity2D KVEntity KVAssetConfig");
  EXPECT_EQ(chain("KVRect"), "KVRect KVCollisionObject2D");
}

TEST_F(LayerManagersTest, WithoutTheScriptThereIsNoClassTable) {
  EXPECT_EQ(core::EngineManager::Instance()->GetClassDefinition(), nullptr);
  EXPECT_EQ(core::ClassDefinition::Instance(), nullptr);
}

// The class table: the first of equal ids stays, a non-table entry ends the
// list, a huge "n" costs nothing, numbers are truncated safely, and a later
// Create keeps the first table.
TEST_F(LayerManagersTest, ClassDefinitionReadsItsListSafely) {
  Run("T = { n = 2147483647,"
      "  {Name = 'first', Id = 7, ParentId = 1},"
      "  {Name = 'second', Id = 7.9, ParentId = 2},"
      "  {Name = 'nan', Id = 0/0, ParentId = 1e300},"
      "  {Id = -3.7},"
      "  'stop',"
      "  {Name = 'after', Id = 9} }");
  std::unique_ptr<TLuaTable> table = Global("T");
  core::ClassDefinition* classes = core::ClassDefinition::Create(table.get());
  ASSERT_NE(classes, nullptr);
  ASSERT_EQ(classes->GetEntries().size(), 3u);
  EXPECT_EQ(classes->Find(7)->name, TString("first"));
  EXPECT_EQ(classes->Find(7)->parent_id, 1);
  EXPECT_EQ(classes->Find(0)->name, TString("nan"));
  EXPECT_EQ(classes->Find(0)->parent_id, INT32_MIN);
  EXPECT_EQ(classes->Find(-3)->name, TString(""));
  EXPECT_EQ(classes->Find(9), nullptr);

  Run("U = { {Name = 'other', Id = 1} }");
  std::unique_ptr<TLuaTable> other = Global("U");
  EXPECT_EQ(core::ClassDefinition::Create(other.get()), classes);
  EXPECT_EQ(classes->Find(1), nullptr) << "the table is read once";
}

}  // namespace
