#pragma once
// TimedActionMap: the game screen's timed overlay actions, by key. Each
// frame of the running phase updates them in key order, dropping those that
// have finished; the screen draws them over its scene after its children.
#include <cstdint>
#include <map>
#include <memory>

class TimedAction {
 public:
  virtual ~TimedAction() = default;
  // Answers true while the action still runs.
  virtual bool Update(float seconds) = 0;
  virtual void Draw(float alpha, int32_t flags) = 0;
};

class TimedActionMap {
 public:
  // Replaces an action of the same key.
  void Add(int32_t key, std::unique_ptr<TimedAction> action);
  // Every action in key order; one that reports false is deleted and
  // removed in the same pass.
  void Update(float seconds);
  void DrawAll(float alpha, int32_t flags);
  void Clear() { actions_.clear(); }
  size_t Size() const { return actions_.size(); }

 private:
  std::map<int32_t, std::unique_ptr<TimedAction>> actions_;
};
