#include "engine/render/anim_playback.h"

#include "engine/foundation/platform.h"
#include "engine/render/anim_script_functions.h"
#include "engine/script/script.h"

namespace {

// Takes the task off the platform's list; false when it was not there (the
// list deleted it, or the platform is gone), and then it is only forgotten.
bool TakeOffTaskList(TScript* task) {
  TPlatform* platform = TPlatform::Instance();
  if (!task || !platform || !platform->RemoveTask(task)) return false;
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
  animation_task = nullptr;
  if (!TakeOffTaskList(task)) return;
  delete parked_animation_task;
  parked_animation_task = task;
  parked_task_owner = main_script;
}

void TAnimPlayback::StopAll() {
  StopAnimation();
  TScript* script = main_script;
  main_script = nullptr;
  if (!TakeOffTaskList(script)) return;
  if (parked_main_script && parked_task_owner == parked_main_script) {
    delete parked_animation_task;
    parked_animation_task = nullptr;
  }
  delete parked_main_script;
  parked_main_script = script;
}
