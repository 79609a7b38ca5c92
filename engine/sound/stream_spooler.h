#pragma once
// TStreamSpooler: a stream's reader of one data source, keeping its own byte
// position, so that several playing copies of one sound share the source.
#include <cstdint>
#include <memory>

#include "engine/sound/sound_data_source.h"

class TStreamSpooler {
 public:
  explicit TStreamSpooler(std::shared_ptr<TSoundDataSource> source) : source_(std::move(source)) {}

  // Fills count bytes of buffer: silence first, then PCM from the position.
  // A read cut at the source's length, or short, is the end; with loop the
  // position returns to 0 and reading goes on, unless a pass from 0 gives
  // nothing (an empty or undecodable source). True when count was met
  // without reaching the end (or while looping), false at the end (the rest
  // of the buffer silent). Bytes copied go to written.
  bool Fill(uint32_t count, uint8_t* buffer, uint32_t* written, bool loop);
  // seconds × rate × channels × 2 bytes, on a frame boundary.
  void SetPosition(float seconds);
  void Rewind() { SetPosition(0); }
  float GetDuration() const;
  // Lets the source go.
  void Release() { source_.reset(); }
  int64_t GetPosition() const { return position_; }

 private:
  std::shared_ptr<TSoundDataSource> source_;
  int64_t position_ = 0;
};
