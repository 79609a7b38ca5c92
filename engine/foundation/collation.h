#pragma once
// The optional collation module. A localised build may ship "qmlocale.so"
// next to the program; when it exports "qmCollate", every TString ordering
// (and so the order of every string-keyed map) follows the locale through it.
// Without it, text is compared as unsigned bytes.
#include <memory>
#include <string>

class TPlatformModule;

// The module's comparison entry: two NUL-terminated byte strings.
using TCollateFunction = int (*)(const char* first, const char* second);

inline constexpr const char* kCollateModuleName = "qmlocale.so";
inline constexpr const char* kCollateEntryName = "qmCollate";

// Holds the loaded module and its entry; the module stays loaded while the
// handler lives.
class TDllCollateHandler {
 public:
  // module may be null when the entry lives in the program itself (tests).
  TDllCollateHandler(std::unique_ptr<TPlatformModule> module, TCollateFunction entry);
  virtual ~TDllCollateHandler();
  TDllCollateHandler(const TDllCollateHandler&) = delete;
  TDllCollateHandler& operator=(const TDllCollateHandler&) = delete;

  int Compare(const char* first, const char* second) const;

 private:
  std::unique_ptr<TPlatformModule> module_;
  TCollateFunction entry_;
};

// Loads the module from the program's folder; null when it is absent or lacks
// the entry (the module is unloaded again then).
std::unique_ptr<TDllCollateHandler> CreateCollateHandler();
// The same from another folder.
std::unique_ptr<TDllCollateHandler> CreateCollateHandlerFrom(const std::string& folder);

// The comparison behind every TString ordering. Its first call looks for the
// module once; the answer stays for the life of the process. Without a
// handler: unsigned byte order, giving -1, 0 or 1.
int CompareText(const char* first, const char* second);

// Replaces the process's handler (null = byte order) and returns the old one,
// so tests can exercise both orders. Only safe while no string-keyed map
// holds entries ordered by the other collation.
std::unique_ptr<TDllCollateHandler> ReplaceCollateHandler(std::unique_ptr<TDllCollateHandler> handler);
