/*
 * Copies PCM from a shared source into a caller's buffer and moves the reader's own byte position
 * on by what was read, so each Fill continues where the last one stopped.
 */
#include "engine/sound/stream_spooler.h"

#include <cmath>
#include <cstring>

bool TStreamSpooler::Fill(uint32_t count, uint8_t* buffer, uint32_t* written, bool loop) {
  if (count > 0) std::memset(buffer, 0, count);
  uint32_t done = 0;
  if (written) *written = 0;
  if (!source_ || count == 0) return true;
  while (done < count) {
    const int64_t length = source_->GetLength();
    const bool from_start = position_ == 0;
    uint32_t want = count - done;
    bool end = false;
    // With length 10 and position 8, a want of 5 is cut to 2. A want of exactly 2 is not yet the
    // end; the next Fill finds it.
    if (position_ >= length || int64_t{want} > length - position_) {
      want = position_ >= length ? 0 : static_cast<uint32_t>(length - position_);
      end = true;
    }
    const uint32_t got = want > 0 ? source_->Read(buffer + done, position_, want) : 0;
    if (got < want) end = true;
    position_ += got;
    done += got;
    if (written) *written = done;
    if (!end) continue;
    // A pass from the start that gives nothing would loop for ever.
    if (!loop || (from_start && got == 0)) return false;
    position_ = 0;
  }
  return true;
}

void TStreamSpooler::SetPosition(float seconds) {
  if (!source_) {
    position_ = 0;
    return;
  }
  const int64_t frame_bytes = int64_t{2} * source_->GetChannels();
  // Whole frames are counted before scaling to bytes: 0.5 s at 44100 in stereo is 22050 frames,
  // byte 88200.
  const double frames = std::floor(static_cast<double>(seconds) * source_->GetRate());
  position_ = frames > 0 ? static_cast<int64_t>(frames) * frame_bytes : 0;
}

float TStreamSpooler::GetDuration() const { return source_ ? source_->GetDuration() : 0.0f; }
