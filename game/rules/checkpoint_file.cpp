#include "game/rules/checkpoint_file.h"

#include "game/rules/atomic_file_writer.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"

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

bool CheckpointFile::WriteKept(std::string* error) {
  std::string reason;
  const WrittenWithTextForm written = WriteFileWithTextForm(path_, binary_, text_, &reason);
  if (!written.file) {
    Log(kLogError, "Checkpoint: cannot save the game to %s: %s", path_.c_str(), reason.c_str());
    if (error) *error = reason;
    return false;
  }
  // The game file is what a slot copies and a load reads; the text form is
  // for people.
  if (!written.text) {
    Log(kLogWarning, "Checkpoint: cannot write the text form %s.txt: %s", path_.c_str(), reason.c_str());
  }
  binary_.clear();
  text_.clear();
  unwritten_ = false;
  return true;
}
