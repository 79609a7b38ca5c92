#pragma once
// What the engine below the sound layer asks of the sound manager: the
// master volume. The sound manager (engine/sound) implements it, and the
// platform facade hands it out, so that the game-state board can mute the
// game without depending on the sound layer.
class TSoundVolume {
 public:
  virtual ~TSoundVolume() = default;
  // The effective volume of a group, 0 to 1: the master volume times the
  // group's factor; group -1 has no factor, so it gives the master volume.
  virtual float GetGroupVolume(int group) const = 0;
  // Sets the master volume (0 to 1) and applies it to every playing sound.
  virtual void SetMasterVolume(float volume) = 0;
};
