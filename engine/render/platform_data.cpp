#include "engine/render/platform_data.h"

#include "engine/foundation/trace_log.h"
#include "engine/foundation/xml_node.h"
#include "engine/render/display_host.h"

TPlatformData::TPlatformData(TDisplayHost& host, IDxSystem* system, TDxDisplayHandler* handler)
    : context(std::make_unique<TDXContext>(host, system, handler)) {
  if (host.IsPqMode()) return;
  // A damaged or missing file reads as off: the tolerant reader builds what
  // it can and a missing attribute is 0.
  TXmlNode document;
  document.ParseFile(kDisplaySettingsFile);
  if (TXmlNode* settings = document.FindChild("Settings")) {
    low_memory_video = settings->GetAttribute("LowMemoryVideo").ToInt() != 0;
    if (low_memory_video) TraceLog("Low memory video card setting enabled!");
  }
}

TPlatformData::~TPlatformData() = default;
