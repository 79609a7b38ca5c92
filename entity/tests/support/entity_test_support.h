/*
 * Gives entity tests a common starting state, an entity that can be observed, and comparisons with
 * readable failures. A test creates entities through the factory, attaches logs or callbacks to
 * their public fields, drives them through the layer's own calls and then reads the recorded
 * vectors. The layer keeps its state in static contexts and registries, so the reset has to run
 * around every test, and a fixture that overrides SetUp or TearDown must still call it.
 */
#pragma once
// The entity tests' fixture and test entities. The fixture starts and ends
// every test with fresh contexts, registries, layer managers and class
// table, silent buttons and a hand-stepped engine time, so tests pass in any
// order and repeated.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tests/core/fake_engine_time.h"
#include "entity/button_sound.h"
#include "entity/collision_context.h"
#include "entity/engine_manager.h"
#include "entity/entity_2d.h"
#include "entity/entity_registry.h"
#include "entity/layer_window_manager.h"
#include "entity/mouse_context.h"
#include "entity/template_registry.h"
#include "entity/time_context.h"

// A free function, so fixtures that do not derive from EntityTest can call it too.
inline void ResetEntityLayer() {
  KVCollisionContext::Reset();
  KVMouseContext::Reset();
  KVTimeContext::Reset();
  KVEntityRegistry::Reset();
  KVTemplateRegistry::Reset();
  core::WindowManager::ResetForTests();
  core::EngineManager::ResetForTests();
  SetButtonSoundPlayer(nullptr);
}

class EntityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEntityLayer();
    time_.Set(100000);
  }
  // Runs before the fixture's members are destroyed, so the hand-stepped time still exists while
  // the contexts are reset.
  void TearDown() override { ResetEntityLayer(); }

  FakeEngineTime time_;
};

// A 2D entity of a fixed size that records what the layer asked of it.
class TestEntity : public KVEntity2D {
 public:
  // The constructor is private, so every test entity is owned by a shared_ptr; make_shared could
  // not reach it. The default empty label is one the entity registry refuses.
  static std::shared_ptr<TestEntity> Create(const std::string& label = "", int32_t width = 10, int32_t height = 20) {
    std::shared_ptr<TestEntity> entity(new TestEntity(width, height));
    entity->SetLabel(label.c_str());
    return entity;
  }

  void LoadImage(const TString& /*name*/, const TVec2& /*position*/) override {}
  int32_t GetWidth() const override { return width; }
  int32_t GetHeight() const override { return height; }
  // Logs the label only if the test attached a log, then runs the callback.
  void Draw(const TDrawParams& /*params*/) override {
    if (draw_log) draw_log->push_back(GetLabel().CStr());
    if (on_draw) on_draw();
  }
  void OnMoveUp() override { hooks.push_back("up"); }
  void OnMoveDown() override { hooks.push_back("down"); }
  void OnMoveLeft() override { hooks.push_back("left"); }
  void OnMoveRight() override { hooks.push_back("right"); }
  void OnPathFinished() override { hooks.push_back("finished"); }
  bool OnWaypointReached(const std::shared_ptr<KVEntity>& target) override {
    hooks.push_back("reached");
    reached_targets.push_back(target);
    if (on_reached) on_reached();
    return true;
  }
  // The callback runs before the base update, so what it changes already counts in the same step.
  void Update(int32_t elapsed_ms) override {
    updates.push_back(elapsed_ms);
    if (on_update) on_update();
    KVEntity2D::Update(elapsed_ms);
  }
  bool OnMouseDown(const TPoint& point) override { return Mouse("down", point); }
  bool OnMouseMove(const TPoint& point) override { return Mouse("move", point); }
  bool OnMouseUp(const TPoint& point) override { return Mouse("up", point); }
  // Only logs; the call is not passed on to the base class.
  void PauseAnimation(bool paused) override {
    if (draw_log) draw_log->push_back(GetLabel().CStr() + std::string(paused ? " paused" : " running"));
  }

  // Opens the inherited queue to tests, by reference, so they can also change it.
  KVWaypointQueue& Waypoints() { return waypoints_; }

  int32_t width;
  int32_t height;
  // Not owned: the vector must outlive the last draw or pause.
  std::vector<std::string>* draw_log = nullptr;  // shared by the entities of a test
  std::vector<std::string> hooks;
  // Strong references, so a recorded target stays alive as long as this entity does.
  std::vector<std::shared_ptr<KVEntity>> reached_targets;
  std::vector<int32_t> updates;
  std::function<void()> on_reached;
  std::function<void()> on_update;
  std::function<void()> on_draw;
  bool mouse_answer = false;
  std::function<void()> on_mouse;
  int mouse_events = 0;

 private:
  TestEntity(int32_t width_, int32_t height_) : KVEntity2D("test"), width(width_), height(height_) {}

  // Logs for example "down 12,7". The answer is read after the callback, which may therefore still
  // change it.
  bool Mouse(const char* what, const TPoint& point) {
    ++mouse_events;
    hooks.push_back(std::string(what) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    if (on_mouse) on_mouse();
    return mouse_answer;
  }
};

// Compares each axis on its own, tolerance included; a NaN coordinate fails.
inline ::testing::AssertionResult Near(const TVec2& expected, const TVec2& actual, float tolerance = 1e-3f) {
  if (std::fabs(expected.x - actual.x) <= tolerance && std::fabs(expected.y - actual.y) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << "), got (" << actual.x
                                       << ", " << actual.y << ")";
}

// The labels of the entities, in order.
template <typename List>
std::vector<std::string> Labels(const List& entities) {
  std::vector<std::string> labels;
  for (const auto& entity : entities) labels.push_back(entity->GetLabel().CStr());
  return labels;
}
