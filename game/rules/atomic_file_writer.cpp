/*
 * Replaces files through a temporary, so that readers of the path meet the old content or the new.
 * The text-form variant runs the same steps twice, first for the file and then for its readable
 * copy.
 */
#include "game/rules/atomic_file_writer.h"

#include <cstdio>

#include "engine/platform/file_system.h"

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  // Through a link, the file it leads to is replaced and the link stays.
  const std::string target = platform::ReplacementTarget(path);
  if (target.empty()) {
    if (error) *error = "cannot write " + path + ": it is a link that leads round in a loop";
    return false;
  }
  // Named after the resolved target, so the temporary lies beside the real file, not beside the
  // link.
  const std::string temp = target + ".tmp";
  std::FILE* out = platform::CreateReplacementFile(temp);
  if (!out) {
    if (error) *error = "cannot open " + temp + " for writing";
    return false;
  }
  // A short count, as on a full disk, makes this false; empty input gives 0 == 0 and counts as
  // written.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (!platform::CommitReplacement(out, written, temp, target)) {
    if (error) *error = "cannot write " + target;
    return false;
  }
  return true;
}

WrittenWithTextForm WriteFileWithTextForm(const std::string& path, std::string_view bytes, std::string_view text,
                                          std::string* error) {
  WrittenWithTextForm written;
  written.file = WriteFileAtomically(path, bytes, error);
  if (written.file) written.text = WriteFileAtomically(path + ".txt", text, error);
  return written;
}
