/*
 * Holds the single process-wide pointer to the installed services, null until SetHiscoreServices
 * is called; nothing here locks it.
 */
#include "engine/online/hiscore_services.h"

namespace {

HiscoreServices* g_services = nullptr;

}  // namespace

void SetHiscoreServices(HiscoreServices* services) { g_services = services; }

HiscoreServices* GetHiscoreServices() { return g_services; }

TQmHiscores* GetServicesHiscores() { return g_services ? g_services->GetHiscores() : nullptr; }
