#pragma once
// TDirIterator: one listing of a folder in progress, as the asset scan and
// the pack loader walk the assets folder. Entries come in the order the
// system lists them; "." and ".." never come back.
#include <memory>

#include "engine/foundation/tstring.h"

namespace platform {
class DirectoryListing;
}

class TDirIterator {
 public:
  TDirIterator();
  explicit TDirIterator(const char* folder);
  ~TDirIterator();
  TDirIterator(const TDirIterator&) = delete;
  TDirIterator& operator=(const TDirIterator&) = delete;

  // Closes any listing; a null folder only closes. A folder that cannot be
  // listed gives an iterator whose first Next is false. A final "/" on the
  // folder makes no difference.
  void Open(const char* folder);

  // The next entry's name. With is_folder null, folders are skipped (files
  // only); otherwise it tells whether the entry is a folder. False when the
  // entries have run out; the listing is closed then.
  bool Next(TString& name, bool* is_folder);

 private:
  std::unique_ptr<platform::DirectoryListing> listing_;
};
