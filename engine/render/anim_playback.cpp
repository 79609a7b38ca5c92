#include "engine/render/anim_playback.h"

#include "engine/foundation/platform.h"
#include "engine/render/anim_script_functions.h"
#include "engine/script/script.h"

namespace {

// Takes a listed task off the platform's list; false when it was not there
// (the list deleted it, or the platform is gone), and then it is only
// forgotten. A task off the list already is the playback's.
bool TakeOffTaskList(TScript* task, bool listed) {
  if (!task) return false;
  if (listed) {
    TPlatform* platform = TPlatform::Instance();
    if (!platform || !platform->RemoveTask(task)) return false;
  }
  task->Stop();
  return true;
}

}  // namespace

TAnimPlayback::~TAnimPlayback() {
  StopAll();
  delete parked_animation_task;
  delete parked_main_script;
}

void TAnimPlayback::StopAnimation() {
  TScript* task = animation_task;
  const bool listed = animation_listed;
  animation_task = nullptr;
  animation_listed = false;
  if (!TakeOffTaskList(task, listed)) return;
  delete parked_animation_task;
  parked_animation_task = task;
  parked_task_owner = main_script;
}

void TAnimPlayback::StopAll() {
  StopAnimation();
  TScript* script = main_script;
  const bool listed = main_listed;
  main_script = nullptr;
  main_listed = false;
  if (!TakeOffTaskList(script, listed)) return;
  if (parked_main_script && parked_task_owner == parked_main_script) {
    delete parked_animation_task;
    parked_animation_task = nullptr;
  }
  delete parked_main_script;
  parked_main_script = script;
}

void TAnimPlayback::DeleteParked() {
  // The coroutine before the state it runs on.
  delete parked_animation_task;
  parked_animation_task = nullptr;
  delete parked_main_script;
  parked_main_script = nullptr;
  parked_task_owner = nullptr;
}

void TAnimPlayback::Unlist(TScript* task) {
  bool* listed = !task ? nullptr : task == animation_task ? &animation_listed : task == main_script ? &main_listed : nullptr;
  if (!listed || !*listed) return;
  // During the list's run the removal waits for the run's end. A task the
  // list no longer holds stays the list's to delete.
  TPlatform* platform = TPlatform::Instance();
  if (platform && platform->RemoveTask(task)) *listed = false;
}
