/*
 * Passes the loader's last refusal to the trace log; an empty one adds no line.
 */
#include "engine/foundation/module_notice.h"

#include "engine/foundation/trace_log.h"
#include "engine/platform/module_loader.h"

void TraceModuleRefusal() {
  const std::string& refusal = TPlatformModule::LastRefusal();
  if (!refusal.empty()) TraceLog("Module %s", refusal.c_str());
}
