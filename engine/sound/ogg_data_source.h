#pragma once
// TOggDataSource: Ogg Vorbis decoded while playing, from the file (streaming)
// or from a copy of the whole file in memory; and its builder, which decodes
// short sounds whole instead (TMemDataSource).
//
// The file's headers are untrusted: a source opens only with 1 or 2
// channels at 8000 to 192000 Hz, the same in every chained link, and with a
// known, non-negative length and duration. An Ogg without samples opens as a
// silent source of duration 0.
#include <memory>

#include "engine/sound/sound_data_source.h"

struct OggVorbis_File;
struct SoundFileImage;
class TFile;

// Sound rates a source accepts.
inline constexpr int kMinSoundRate = 8000;
inline constexpr int kMaxSoundRate = 192000;
// Sounds shorter than this are decoded whole, in seconds (the streams'
// buffer length).
inline constexpr float kDecodeWholeBelowSeconds = 2.0f;
// A decoded sound never takes more memory than this; longer ones stay
// compressed.
inline constexpr int64_t kMaxDecodedBytes = int64_t{64} << 20;
// Compressed files are read into memory up to this size.
inline constexpr size_t kMaxSoundFileBytes = size_t{256} << 20;

class TOggDataSource : public TSoundDataSource {
 public:
  TOggDataSource();
  ~TOggDataSource() override;

  // Opens the name as given, else with ".ogg" appended. Streaming reads the
  // file as it plays; otherwise the whole file is read into memory first.
  // False (traced when the file is not an acceptable Ogg Vorbis) on failure.
  bool Open(const TString& name, bool streaming);

  uint32_t Read(void* buffer, int64_t position, uint32_t count) override;
  int64_t GetLength() const override { return length_; }
  int GetRate() const override { return rate_; }
  int GetChannels() const override { return channels_; }
  float GetDuration() const override { return duration_; }

 private:
  bool OpenDecoder(void* datasource, bool streaming);
  bool CheckFormat();
  // Puts the decoder on the frame holding the position.
  bool SeekTo(int64_t aligned_position);
  // Decodes whole frames into buffer (count at least one frame); the bytes,
  // 0 at the end or on a damaged stream.
  uint32_t Decode(char* buffer, uint32_t count);
  void Close();

  int rate_ = 0;
  int channels_ = 0;
  float duration_ = 0;
  int64_t length_ = 0;
  std::unique_ptr<OggVorbis_File> decoder_;
  bool decoder_open_ = false;
  // The decoder's byte position; -1 after a failed seek.
  int64_t decoder_position_ = 0;
  std::unique_ptr<SoundFileImage> image_;
  TFile* file_ = nullptr;
};

class TOggDataSourceBuilder : public TSoundDataSourceBuilder {
 public:
  // Streaming: the Ogg source. Otherwise a TMemDataSource when the sound is
  // shorter than kDecodeWholeBelowSeconds or the setting
  // "keepogguncompressed" is on, and it decodes to at most kMaxDecodedBytes;
  // else the Ogg source over the file in memory.
  std::shared_ptr<TSoundDataSource> Build(const TString& name, bool streaming) override;
};

// Registers the Ogg builder under "ogg"; the platform calls it at start-up.
void RegisterOggBuilder();
