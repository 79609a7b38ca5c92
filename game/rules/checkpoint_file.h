#pragma once
// The file a running game's checkpoints are written to. The game's last
// checkpoint is kept as it was encoded: a save into a slot stores those
// bytes, never whatever the file holds now (another copy of the program
// sharing the folder writes the same file). A checkpoint that cannot be
// written is kept to be written again; the next checkpoint written
// replaces it.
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
  // The binary form of the game's last checkpoint (written or waiting to
  // be); empty before its first one.
  const std::string& GetLastCheckpoint() const { return binary_; }
  // The game ended: what it kept goes (the file stays).
  void Forget();

  // Removes path and its text form where each still holds what a
  // checkpoint of this process last wrote there; a file written by anyone
  // else stays.
  static void RemoveOwnFiles(const std::string& path);

 private:
  bool WriteKept(std::string* error);

  std::string path_;
  std::string binary_;
  std::string text_;
  bool unwritten_ = false;
};
