/*
 * Walks a folder by filtering a platform listing that is reused from one Open to the next.
 */
#include "engine/foundation/dir_iterator.h"

#include <string>

#include "engine/platform/directory_listing.h"

TDirIterator::TDirIterator() : listing_(std::make_unique<platform::DirectoryListing>()) {}

TDirIterator::TDirIterator(const char* folder) : TDirIterator() { Open(folder); }

TDirIterator::~TDirIterator() = default;

void TDirIterator::Open(const char* folder) {
  listing_->Close();
  if (!folder) return;
  listing_->Open(folder);
}

bool TDirIterator::Next(TString& name, bool* is_folder) {
  // Once the entries have run out, further calls end here until the next Open.
  if (!listing_->IsOpen()) return false;
  std::string entry;
  bool folder = false;
  while (listing_->Next(&entry, &folder)) {
    if (entry == "." || entry == "..") continue;
    // The caller has no way to learn that this entry is a folder.
    if (!is_folder && folder) continue;
    name = TString(entry.c_str());
    if (is_folder) *is_folder = folder;
    return true;
  }
  listing_->Close();
  return false;
}
