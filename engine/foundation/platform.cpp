/*
 * Keeps the current platform object in one pointer, set by the base constructor and cleared on
 * destruction, and hands tasks on to the lists that object supplies.
 */
#include "engine/foundation/platform.h"

#include "engine/foundation/task_list.h"

namespace {

TPlatform* g_platform = nullptr;

}  // namespace

TPlatform::TPlatform() { g_platform = this; }

TPlatform::~TPlatform() { ClearInstance(); }

void TPlatform::ClearInstance() {
  // An older object destroyed late must not clear a newer one that took its place.
  if (g_platform == this) g_platform = nullptr;
}

TPlatform* TPlatform::Instance() { return g_platform; }

void TPlatform::AddTask(TTask* task) { GetTaskList()->Add(task); }

bool TPlatform::RemoveTask(TTask* task) { return GetTaskList()->Remove(task); }

void TPlatform::AddRestoreTask(TTask* task) { GetRestoreTaskList()->Add(task); }

bool IsPqMode() {
  TPlatform* platform = TPlatform::Instance();
  return platform && platform->IsHostPageMode();
}
