#pragma once
// The score a finished game leaves in the local high-score table: the final
// net worth of the current user's seat, recorded through the controller's
// script function "LogHighScore" (no medal is earned by a game).
//
// A user is a human player's name. The current user's seat is the human
// seat of that name. When no human seat carries it and exactly one human
// played, that player becomes the current user (the user of that name, made
// when there is none), so that a lone player's games count without a user
// chooser; with several human players the game stays unrecorded, as it
// does when only computers played.
class GameModel;

// The seat whose score was recorded, or -1. *not_stored (may be null) is
// true when "LogHighScore" answered false: the table took the score but its
// file could not be written.
int RecordResultScore(const GameModel& model, bool* not_stored = nullptr);
