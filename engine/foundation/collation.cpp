/*
 * Orders byte strings through a loaded module's function, or byte by byte when there is none. The
 * handler sits in one process-wide slot, filled by a lookup that runs once, on the first
 * comparison or replacement. Later comparisons just read the slot.
 */
#include "engine/foundation/collation.h"

#include <mutex>

#include "engine/foundation/module_notice.h"
#include "engine/platform/module_loader.h"

namespace {

std::once_flag g_lookup_once;
// A function-local static is built on first use, so comparisons made while other files' globals
// are being initialised find it constructed.
std::unique_ptr<TDllCollateHandler>& Handler() {
  static std::unique_ptr<TDllCollateHandler> handler;
  return handler;
}

void LookUpHandlerOnce() {
  std::call_once(g_lookup_once, [] { Handler() = CreateCollateHandler(); });
}

std::unique_ptr<TDllCollateHandler> HandlerFromModule(std::unique_ptr<TPlatformModule> module) {
  if (!module) {
    TraceModuleRefusal();
    return nullptr;
  }
  auto entry = reinterpret_cast<TCollateFunction>(module->FindSymbol(kCollateEntryName));
  if (!entry) return nullptr;  // the module is unloaded as it goes out of scope
  return std::make_unique<TDllCollateHandler>(std::move(module), entry);
}

}  // namespace

TDllCollateHandler::TDllCollateHandler(std::unique_ptr<TPlatformModule> module, TCollateFunction entry)
    : module_(std::move(module)), entry_(entry) {}

TDllCollateHandler::~TDllCollateHandler() = default;

int TDllCollateHandler::Compare(const char* first, const char* second) const {
  return entry_(first, second);
}

std::unique_ptr<TDllCollateHandler> CreateCollateHandler() {
  return HandlerFromModule(TPlatformModule::LoadFromProgramFolder(kCollateModuleName));
}

std::unique_ptr<TDllCollateHandler> CreateCollateHandlerFrom(const std::string& folder) {
  return HandlerFromModule(TPlatformModule::LoadFromFolder(folder, kCollateModuleName));
}

int CompareText(const char* first, const char* second) {
  LookUpHandlerOnce();
  if (const auto& h = Handler()) return h->Compare(first, second);
  const auto* a = reinterpret_cast<const unsigned char*>(first);
  const auto* b = reinterpret_cast<const unsigned char*>(second);
  // "ab" against "abc" stops at the first terminator, and 0 below 'c' gives -1. Read as unsigned,
  // byte 0xE9 sorts after 'z'.
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return (*a > *b) - (*a < *b);
}

std::unique_ptr<TDllCollateHandler> ReplaceCollateHandler(std::unique_ptr<TDllCollateHandler> handler) {
  // The lookup must come first; otherwise the next CompareText would run it and overwrite the
  // handler installed here.
  LookUpHandlerOnce();
  std::unique_ptr<TDllCollateHandler> old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}
