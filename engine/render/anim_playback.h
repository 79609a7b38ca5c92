#pragma once
// TAnimPlayback: what an animated sprite plays and the script tasks that
// play it. The platform's task list owns a task while it is in the list;
// a task taken out of it is parked here and deleted at the next stop of its
// kind (a stopped coroutine may still be the one running when it is
// stopped, so it is never deleted at once). A task with nothing left to
// run (its coroutine ended, or a main script that started none) leaves the
// list and stays the playback's own: the list holds only what still plays.
#include <cstdint>
#include <memory>

class TAnimScriptFunctions;
class TAnimatedTexture;
class TScript;

struct TAnimPlayback {
  TAnimPlayback() = default;
  TAnimPlayback(const TAnimPlayback&) = delete;
  TAnimPlayback& operator=(const TAnimPlayback&) = delete;
  // Stops everything, then deletes what is parked.
  ~TAnimPlayback();

  // Takes the animation task off the task list and parks it.
  void StopAnimation();
  // StopAnimation, then the same for the main script, which is forgotten.
  void StopAll();
  // Takes the main script or the animation task off the platform's list
  // once it has nothing left to run; the playback keeps it.
  void Unlist(TScript* task);
  // Deletes what is parked: only from outside every run of the scripts
  // (a task pass of another task), once nothing is listed.
  void DeleteParked();

  TScript* main_script = nullptr;
  TScript* animation_task = nullptr;
  TScript* parked_main_script = nullptr;
  TScript* parked_animation_task = nullptr;
  // The main script the parked coroutine belongs to: it must go first.
  TScript* parked_task_owner = nullptr;
  // Whether the platform's list holds (and owns) the main script and the
  // animation task.
  bool main_listed = false;
  bool animation_listed = false;
  // What the scripts' bound functions call; made with the first script.
  std::unique_ptr<TAnimScriptFunctions> functions;
};
