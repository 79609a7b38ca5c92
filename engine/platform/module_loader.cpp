#include "engine/platform/module_loader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "engine/platform/directory_listing.h"

namespace {

thread_local std::string g_refusal;

bool IsPlainModuleName(const std::string& name) {
  static const std::string kSuffix = ".so";
  if (name.size() <= kSuffix.size()) return false;
  if (name.find('/') != std::string::npos) return false;
  if (name == "." || name == "..") return false;
  return name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

}  // namespace

std::unique_ptr<TPlatformModule> TPlatformModule::LoadFromProgramFolder(const std::string& file_name) {
  std::string folder = ProgramFolder();
  if (folder.empty()) return nullptr;
  return LoadFromFolder(folder, file_name);
}

std::unique_ptr<TPlatformModule> TPlatformModule::LoadFromFolder(const std::string& folder,
                                                                 const std::string& file_name) {
  g_refusal.clear();
  if (folder.empty() || !IsPlainModuleName(file_name)) return nullptr;
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += file_name;
  // An absolute or relative path with a "/" makes dlopen skip the search
  // path; resolve a relative folder so that the current folder cannot leak in
  // through a later chdir.
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return nullptr;
    path = std::string(cwd) + "/" + path;
  }
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return nullptr;
  // dlopen's own open of a FIFO waits for a writer, for good, and a device
  // would be read without end: only a regular file is loaded. stat opens
  // nothing.
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    g_refusal = file_name + " is not a regular file (a FIFO, a folder, a device or a broken link); not loaded";
    return nullptr;
  }
  if (access(path.c_str(), R_OK) != 0) {
    g_refusal = file_name + " cannot be read; not loaded";
    return nullptr;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    g_refusal = file_name + " could not be loaded: " + (error ? error : "no reason given");
    return nullptr;
  }
  return std::unique_ptr<TPlatformModule>(new TPlatformModule(handle));
}

const std::string& TPlatformModule::LastRefusal() { return g_refusal; }

TPlatformModule::~TPlatformModule() {
  if (handle_) dlclose(handle_);
}

void* TPlatformModule::FindSymbol(const char* name) const {
  if (!handle_ || !name) return nullptr;
  return dlsym(handle_, name);
}

std::vector<std::string> ListModules(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> names;
  platform::DirectoryListing listing;
  if (suffix.empty() || !listing.Open(folder)) return names;
  std::string name;
  // Folders too: the load refuses what is no regular file, and says so.
  while (listing.Next(&name, nullptr)) {
    if (name.size() <= suffix.size()) continue;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}
