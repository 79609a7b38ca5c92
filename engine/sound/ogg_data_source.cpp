/*
 * Decodes Ogg Vorbis to 16-bit samples at whatever byte position the caller asks for. Open picks
 * the input, a file or an image in memory, and OpenDecoder starts the decoder and lets CheckFormat
 * set the rate, channels, length and duration that later reads rely on. Read then moves the
 * decoder with SeekTo and fills the buffer through Decode. decoder_position_ ties these together:
 * it must match the decoder's real place, since SeekTo skips the seek when it already fits. The
 * builder decides whether a sound stays compressed or is decoded whole.
 */
#include "engine/sound/ogg_data_source.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/foundation/config.h"
#include "engine/foundation/file.h"
#include "engine/foundation/trace_log.h"
#include "engine/sound/mem_data_source.h"
#include "engine/sound/ogg_callbacks.h"
#include "engine/sound/sound_lock.h"

namespace {

constexpr int kMaxFrameBytes = 4;  // two channels of 16 bits

}  // namespace

TOggDataSource::TOggDataSource() : decoder_(std::make_unique<OggVorbis_File>()) {}

TOggDataSource::~TOggDataSource() { Close(); }

void TOggDataSource::Close() {
  // The decoder goes before its input, and is cleared just when opening it succeeded; a failed
  // ov_open_callbacks leaves nothing to clear.
  if (decoder_open_) ov_clear(decoder_.get());
  decoder_open_ = false;
  FileClose(file_);
  file_ = nullptr;
  image_.reset();
}

bool TOggDataSource::Open(const TString& name, bool streaming) {
  Close();
  if (streaming) {
    file_ = FileOpen(name, kFileReadBinary);
    if (!file_) file_ = FileOpen(name + ".ogg", kFileReadBinary);
    if (!file_) return false;
    return OpenDecoder(file_, true);
  }
  image_ = std::make_unique<SoundFileImage>();
  if (!ReadWholeFile(name, &image_->bytes, kMaxSoundFileBytes) &&
      !ReadWholeFile(name + ".ogg", &image_->bytes, kMaxSoundFileBytes)) {
    image_.reset();
    return false;
  }
  return OpenDecoder(image_.get(), false);
}

bool TOggDataSource::OpenDecoder(void* datasource, bool streaming) {
  const ov_callbacks callbacks = streaming ? OggFileCallbacks() : OggMemoryCallbacks();
  if (ov_open_callbacks(datasource, decoder_.get(), nullptr, 0, callbacks) != 0) {
    TraceLog("OGG file could not be opened");
    Close();
    return false;
  }
  // Set before the format check, so that Close also clears the decoder of a rejected file.
  decoder_open_ = true;
  if (!CheckFormat()) {
    TraceLog("OGG file could not be opened");
    Close();
    return false;
  }
  // An empty stream has nothing to seek to; its position is 0 all the same.
  if (length_ > 0) ov_pcm_seek(decoder_.get(), 0);
  decoder_position_ = 0;
  return true;
}

bool TOggDataSource::CheckFormat() {
  OggVorbis_File* vf = decoder_.get();
  const long links = ov_streams(vf);
  if (links < 1) return false;
  for (long link = 0; link < links; ++link) {
    const vorbis_info* info = ov_info(vf, static_cast<int>(link));
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate < kMinSoundRate ||
        info->rate > kMaxSoundRate)
      return false;
    // Every link must decode to the same bytes per second.
    if (link == 0) {
      channels_ = info->channels;
      rate_ = static_cast<int>(info->rate);
    } else if (info->channels != channels_ || info->rate != rate_) {
      return false;
    }
  }
  const ogg_int64_t samples = ov_pcm_total(vf, -1);
  const double seconds = ov_time_total(vf, -1);
  // The bound on samples keeps the length below from overflowing at up to 4 bytes a frame. The
  // negated comparison also rejects NaN.
  if (samples < 0 || samples > INT64_MAX / kMaxFrameBytes || !(seconds >= 0) || !std::isfinite(seconds)) return false;
  // Two bytes per sample and channel: 44100 stereo samples give 176400 bytes.
  length_ = samples * channels_ * 2;
  duration_ = static_cast<float>(seconds);
  return true;
}

bool TOggDataSource::SeekTo(int64_t aligned_position) {
  if (decoder_position_ == aligned_position) return true;
  const int64_t frame_bytes = int64_t{2} * channels_;
  if (ov_pcm_seek(decoder_.get(), aligned_position / frame_bytes) != 0) {
    // The decoder's place is unknown now; -1 matches no valid position, so the next read has to
    // seek again.
    decoder_position_ = -1;
    return false;
  }
  decoder_position_ = aligned_position;
  return true;
}

uint32_t TOggDataSource::Decode(char* buffer, uint32_t count) {
  int link = 0;
  for (;;) {
    const int want = count > static_cast<uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
    // Asks for little-endian (0), 2-byte, signed (1) samples. One call may give less than wanted,
    // so Read loops.
    const long got = ov_read(decoder_.get(), buffer, want, 0, 2, 1, &link);
    // A hole in the data is passed over; any other error ends the read and
    // is never counted as bytes.
    if (got == OV_HOLE) continue;
    return got > 0 ? static_cast<uint32_t>(got) : 0;
  }
}

uint32_t TOggDataSource::Read(void* buffer, int64_t position, uint32_t count) {
  TSoundLock lock;
  if (!decoder_open_ || position < 0 || count == 0 || position >= length_) return 0;
  const uint32_t frame_bytes = 2 * static_cast<uint32_t>(channels_);
  // Bytes of the first frame before the position.
  uint32_t skip = static_cast<uint32_t>(position % frame_bytes);
  if (!SeekTo(position - skip)) return 0;
  char* out = static_cast<char*>(buffer);
  uint32_t written = 0;
  while (written < count) {
    const uint32_t left = count - written;
    uint32_t got = 0;
    if (skip == 0 && left >= frame_bytes) {
      // Whole frames straight into the buffer: every aligned read.
      got = Decode(out + written, left - left % frame_bytes);
      if (got == 0) break;
      written += got;
    } else {
      // A part frame at either end: decode one frame aside, copy its part.
      char frame[kMaxFrameBytes];
      got = Decode(frame, frame_bytes);
      if (got == 0) break;
      const uint32_t take = std::min(got - skip, left);
      std::memcpy(out + written, frame + skip, take);
      written += take;
      skip = 0;
    }
    // Counts what the decoder gave, not what was copied. In the example above it ends at 20
    // although the caller stopped at 19, so a read from 19 seeks back to 16.
    decoder_position_ += got;
  }
  return written;
}

std::shared_ptr<TSoundDataSource> TOggDataSourceBuilder::Build(const TString& name, bool streaming) {
  auto ogg = std::make_shared<TOggDataSource>();
  if (!ogg->Open(name, streaming)) return nullptr;
  if (streaming) return ogg;
  const bool whole = ogg->GetDuration() < kDecodeWholeBelowSeconds ||
                     GetConfig("keepogguncompressed").ToInt() != 0;
  // The copy is complete when the constructor returns, so the Ogg source and its compressed image
  // are released here.
  if (whole && ogg->GetLength() <= kMaxDecodedBytes) return std::make_shared<TMemDataSource>(*ogg);
  return ogg;
}

void RegisterOggBuilder() {
  // Static, so the address given to the registry stays valid after this function returns.
  static TOggDataSourceBuilder builder;
  RegisterSoundDataSourceBuilder("ogg", &builder);
}
