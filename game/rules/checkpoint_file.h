#pragma once
// The file a running game's checkpoints are written to. A checkpoint that
// cannot be written is kept as it was encoded, so that it can be written
// again (a save into a slot copies the checkpoint file and must never copy
// an older game); the next checkpoint written replaces it.
#include <string>

class GameModel;

class CheckpointFile {
 public:
  // Stamps and encodes the game and writes it to path (its text form to
  // path + ".txt"). True when the game file was written; a text form that
  // cannot be written is only logged. On failure the encoded game is kept
  // and the reason is in error and in the debug log.
  bool Write(const std::string& path, GameModel* model, std::string* error = nullptr);
  // A checkpoint was encoded but not written yet.
  bool HasUnwritten() const { return unwritten_; }
  // Writes the kept checkpoint again; true when it was written or nothing
  // waited.
  bool WriteAgain(std::string* error = nullptr);
  // The game ended: what it kept goes.
  void Forget();

 private:
  bool WriteKept(std::string* error);

  std::string path_;
  std::string binary_;
  std::string text_;
  bool unwritten_ = false;
};
