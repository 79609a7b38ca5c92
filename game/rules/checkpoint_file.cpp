#include "game/rules/checkpoint_file.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "game/rules/atomic_file_writer.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/user_file_reader.h"

namespace {

// What this process last wrote to each checkpoint path: the game file and
// its text form (empty when that could not be written).
struct WrittenFiles {
  std::string binary;
  std::string text;
};

std::map<std::string, WrittenFiles>& WrittenHere() {
  static std::map<std::string, WrittenFiles> written;
  return written;
}

// Only a regular file of exactly those bytes: anything else (a FIFO among
// them) is neither read nor removed.
void RemoveIfHolding(const std::string& path, const std::string& bytes) {
  std::string held;
  if (bytes.empty() || ReadUserFile(path, bytes.size(), &held) != UserFileRead::kRead || held != bytes) return;
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

bool CheckpointFile::Write(const std::string& path, GameModel* model, std::string* error) {
  std::string binary;
  std::string text;
  if (!GameModel::Encode(model, &binary, &text, error)) {
    Log(kLogError, "Checkpoint: cannot encode the game for %s", path.c_str());
    return false;
  }
  path_ = path;
  binary_ = std::move(binary);
  text_ = std::move(text);
  unwritten_ = true;
  return WriteKept(error);
}

bool CheckpointFile::WriteAgain(std::string* error) { return !unwritten_ || WriteKept(error); }

void CheckpointFile::Forget() {
  path_.clear();
  binary_.clear();
  text_.clear();
  unwritten_ = false;
}

void CheckpointFile::RemoveOwnFiles(const std::string& path) {
  auto it = WrittenHere().find(path);
  if (it == WrittenHere().end()) return;
  RemoveIfHolding(path, it->second.binary);
  RemoveIfHolding(path + ".txt", it->second.text);
  WrittenHere().erase(it);
}

bool CheckpointFile::WriteKept(std::string* error) {
  std::string reason;
  const WrittenWithTextForm written = WriteFileWithTextForm(path_, binary_, text_, &reason);
  if (!written.file) {
    Log(kLogError, "Checkpoint: cannot save the game to %s: %s", path_.c_str(), reason.c_str());
    if (error) *error = reason;
    return false;
  }
  // The game file is what a load reads; the text form is for people.
  if (!written.text) {
    Log(kLogWarning, "Checkpoint: cannot write the text form %s.txt: %s", path_.c_str(), reason.c_str());
  }
  WrittenHere()[path_] = {binary_, written.text ? std::move(text_) : std::string()};
  text_.clear();
  unwritten_ = false;
  return true;
}
