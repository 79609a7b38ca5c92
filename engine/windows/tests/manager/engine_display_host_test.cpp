// The engine's display host between the display and the engine: a display
// restore reaches the asset manager, the restore task list and the window
// manager; the window system's and the platform facade's answers reach the
// display.
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/asset.h"
#include "engine/foundation/asset_manager.h"
#include "engine/render/renderer.h"
#include "engine/render/tests/text/text_test_support.h"
#include "engine/windows/tests/support/windows_test_support.h"

namespace {

// An asset and a task that write what they were asked to a shared record.
class RecordingAsset : public TAsset {
 public:
  // The record is borrowed, so it has to outlive the asset's last Release or Restore.
  explicit RecordingAsset(std::vector<std::string>* record) : record_(record) {}
  void Release() override { record_->push_back("release"); }
  void Restore() override { record_->push_back("restore"); }

 private:
  std::vector<std::string>* record_;
};

class RecordingRestoreTask : public TTask {
 public:
  explicit RecordingRestoreTask(std::vector<std::string>* record) : record_(record) {}
  // The entry is written here and not in DoTask, so it proves that the task was asked, with which
  // pass, and not that it ran.
  bool Ready(int pass) override {
    record_->push_back("task pass " + std::to_string(pass));
    return false;
  }
  bool DoTask() override { return true; }

 private:
  std::vector<std::string>* record_;
};

class EngineDisplayHostTest : public WindowSystemTest {};

TEST_F(EngineDisplayHostTest, ARestoreReleasesAndRestoresTheAssetsAndRedrawsTheWindows) {
  // Declared before the asset manager and the asset, so it is destroyed after them and a release
  // during their destruction still has somewhere to write.
  std::vector<std::string> record;
  TAssetManager assets;
  auto asset = std::make_shared<RecordingAsset>(&record);
  assets.Add("asset", asset);
  display_->host.AddRestoreTask(new RecordingRestoreTask(&record));
  EXPECT_EQ(display_->platform.restore_tasks.Count(), 1) << "the platform object's list owns the task";
  // The host is not handed the local manager, yet it counts its asset. The next test gets 0 when
  // there is no asset manager.
  EXPECT_EQ(display_->host.GetAssetCount(), 1);
  MakeRoot();
  // An idle event after a long enough wait draws the pending frame and clears the request. Without
  // this, the redraw request checked after the restore could be left over from making the root.
  time_.Advance(1000);
  manager_->HandleEvent(Event(kEventIdle));
  ASSERT_FALSE(manager_->IsRedrawRequested());

  display_->platform.dx.LoseAllSurfaces();
  display_->Handler()->Restore();
  // Released (once more by the display's rebuild) before anything is
  // restored; then restored and the restore tasks run with pass 0.
  ASSERT_GE(record.size(), 3u);
  // The size check above keeps end() - 2 in range and leaves at least one entry in front. With
  // release, release, restore, task pass 0, the tail is the last two and the loop below checks
  // entries 0 and 1.
  const std::vector<std::string> tail(record.end() - 2, record.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"restore", "task pass 0"}));
  for (size_t i = 0; i + 2 < record.size(); ++i) EXPECT_EQ(record[i], "release") << i;
  EXPECT_TRUE(manager_->IsRedrawRequested()) << "the windows are drawn again";
  EXPECT_TRUE(display_->Handler()->IsDeviceValid());
}

TEST_F(EngineDisplayHostTest, AnswersFromTheWindowManagerAndThePlatform) {
  TEngineDisplayHost& host = display_->host;
  EXPECT_EQ(host.GetScreenRect(), TRect{}) << "no root window yet";
  TModalWindow* root = MakeRoot();
  root->SetSize(640, 480);
  // The screen rectangle follows the root window's current size.
  EXPECT_EQ(host.GetScreenRect(), (TRect{0, 0, 640, 480}));
  EXPECT_TRUE(host.HasWindowManager());
  EXPECT_FALSE(host.IsWindowManagerSuspended());
  manager_->SetDrawingSuspended(true);
  EXPECT_TRUE(host.IsWindowManagerSuspended());

  // The two flags get opposite values, so answers that were swapped would show up.
  platform_.foreground = false;
  platform_.embedded = true;
  EXPECT_FALSE(host.IsForegroundWindow());
  EXPECT_TRUE(host.IsEmbedded());
  host.PostQuitMessage(-1);
  // Comparing the whole list checks that the code arrives unchanged and exactly once.
  EXPECT_EQ(platform_.quit_codes, std::vector<int>{-1});
  host.SetViewportScale(2.0f);
  EXPECT_EQ(display_->platform.viewport_scale, 2.0f);

  DeleteManager();
  EXPECT_FALSE(host.HasWindowManager());
  // Drawing was suspended before the manager was deleted, so false here shows that the host asks
  // the live manager and does not remember its last answer.
  EXPECT_FALSE(host.IsWindowManagerSuspended());
  EXPECT_EQ(host.GetScreenRect(), TRect{});
  host.InvalidateWindows();  // nothing to reach, nothing breaks
  EXPECT_EQ(host.GetAssetCount(), 0) << "no asset manager";
}

TEST_F(EngineDisplayHostTest, TheStatisticsOverlayDrawsItsTextInRedInItsBox) {
  CpuTextDevice device(8, 8, 0);
  // The scope is declared after the device, so it ends first and the device is still alive when
  // the scope lets go of it.
  TextDeviceScope scope(&device);
  TRenderer* renderer = TRenderer::Instance();
  // The toggle returns the new state, so true means that the overlay was off before and is now on.
  ASSERT_TRUE(renderer->ToggleStatsOverlay());
  // Two frames show that the overlay is drawn again each time. Clearing the lines first makes the
  // check below speak for the current frame alone.
  for (int frame = 0; frame < 2; ++frame) {
    device.lines.clear();
    ASSERT_TRUE(renderer->BeginDraw(false));
    renderer->EndDraw(true);
    ASSERT_FALSE(device.lines.empty()) << "frame " << frame;
    for (const TSpanVertex& v : device.lines) {
      // The mask leaves out alpha; 0xFF0000 is full red with no green or blue.
      EXPECT_EQ(v.diffuse & 0xFFFFFFu, 0xFF0000u);
      // The box runs from 0 to 512 on both axes, with less than one unit of slack on each side for
      // vertices that fall just off the edge.
      EXPECT_TRUE(v.x > -1.0f && v.x < 513.0f && v.y > -1.0f && v.y < 513.0f) << v.x << "," << v.y;
    }
  }
  // The renderer is a shared instance, so the overlay is switched off again. The frame that
  // follows must then add no lines.
  renderer->ToggleStatsOverlay();
  device.lines.clear();
  ASSERT_TRUE(renderer->BeginDraw(false));
  renderer->EndDraw(true);
  EXPECT_TRUE(device.lines.empty()) << "the overlay is off";
}

}  // namespace
