#pragma once
// Sound data sources: decoded PCM (signed 16-bit little-endian, channels
// interleaved) read by byte position, with its format, length and duration;
// and the registry of builders that make them per file extension.
//
// Spoolers read sources from the streaming thread, so every Read holds the
// sound lock (engine/sound/sound_lock.h). Positions and lengths are 64-bit.
#include <cstdint>
#include <memory>

#include "engine/foundation/tstring.h"

class TSoundDataSource {
 public:
  virtual ~TSoundDataSource() = default;
  // Copies up to count bytes starting at the byte position; the bytes
  // written, fewer at the end of the data and 0 at or past it.
  virtual uint32_t Read(void* buffer, int64_t position, uint32_t count) = 0;
  // Total PCM bytes.
  virtual int64_t GetLength() const = 0;
  virtual int GetRate() const = 0;
  virtual int GetChannels() const = 0;
  virtual float GetDuration() const = 0;
};

class TSoundDataSourceBuilder {
 public:
  virtual ~TSoundDataSourceBuilder() = default;
  // A source for the named file, empty on failure. Streaming sources read
  // the file while playing; others may hold it in memory.
  virtual std::shared_ptr<TSoundDataSource> Build(const TString& name, bool streaming) = 0;
};

// Stores (or replaces) the builder of an extension given without its dot.
// The builder must outlive every later CreateSoundDataSource. Main thread.
void RegisterSoundDataSourceBuilder(const TString& extension, TSoundDataSourceBuilder* builder);

// The builder of the text after the name's last dot when one is registered;
// otherwise the first builder, in extension order, for which name + "." +
// extension exists, given the name as it stands. Empty when none builds.
std::shared_ptr<TSoundDataSource> CreateSoundDataSource(const TString& name, bool streaming);
