// Sound data sources: the builder registry and its probe, which sounds are
// decoded whole and which stay compressed, reads at and past the end, shared
// sources read at two positions, and untrusted files.
#include <ogg/ogg.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/sound/mem_data_source.h"
#include "engine/sound/ogg_data_source.h"
#include "engine/sound/stream_spooler.h"
#include "engine/sound/tests/sound_test_support.h"

namespace {

// The only state these tests change and share is the config key "keepogguncompressed". It is read
// when a source is created, so a test sets it before the call it should affect.
class DataSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterSoundFixtures(); }
  // Runs even when a fatal assertion leaves the test early, so the "1" set by the long-track test
  // cannot change how later tests open their files.
  void TearDown() override { SetConfig("keepogguncompressed", "0"); }

  // One Read has to fill the whole length. A short read is reported here but does not stop the
  // caller, which then compares a vector whose unread tail is still zero.
  static std::vector<uint8_t> ReadAll(TSoundDataSource& source) {
    std::vector<uint8_t> bytes(static_cast<size_t>(source.GetLength()));
    EXPECT_EQ(source.Read(bytes.data(), 0, static_cast<uint32_t>(bytes.size())), bytes.size());
    return bytes;
  }
  // Views the decoded samples as raw bytes in host order, two per sample, because Read and
  // GetLength count bytes and not samples. The result is a copy, so it may outlive a temporary
  // DecodedPcm.
  static std::vector<uint8_t> Bytes(const DecodedPcm& pcm) {
    const auto* p = reinterpret_cast<const uint8_t*>(pcm.samples.data());
    return std::vector<uint8_t>(p, p + pcm.samples.size() * 2);
  }
};

TEST_F(DataSourceTest, NameWithoutExtensionIsFoundByTheProbe) {
  auto source = CreateSoundDataSource("fx_1s", false);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetRate(), 44100);
  EXPECT_EQ(CreateSoundDataSource("no_such_sound", false), nullptr);
  // A known extension is taken as it stands: no probe behind it.
  EXPECT_EQ(CreateSoundDataSource("no_such_sound.ogg", false), nullptr);
  // The same sound does exist as fx_1s.ogg, so null here shows that a wrong extension is not
  // swapped for one that would match.
  EXPECT_EQ(CreateSoundDataSource("fx_1s.wav", false), nullptr);
}

TEST_F(DataSourceTest, ShortSoundIsDecodedWholeAndMatchesVorbisfile) {
  auto source = CreateSoundDataSource("fx_1_5s.ogg", false);
  // A dynamic_cast of null is null, so this one assertion catches both a source that was not
  // created and one of the wrong class.
  ASSERT_NE(dynamic_cast<TMemDataSource*>(source.get()), nullptr);
  const DecodedPcm reference = DecodeWithVorbisfile(SoundFixture("fx_1_5s.ogg"));
  EXPECT_EQ(source->GetChannels(), 1);
  // Length is in bytes: 1.5 s at 44100 Hz is 66150 mono frames of two bytes, 132300 in all.
  EXPECT_EQ(source->GetLength(), 66150 * 2);
  EXPECT_NEAR(source->GetDuration(), 1.5f, 1e-4);
  EXPECT_EQ(ReadAll(*source), Bytes(reference));
}

TEST_F(DataSourceTest, LongTrackStaysCompressedUnlessKeptUncompressed) {
  auto compressed = CreateSoundDataSource("track_60s.ogg", false);
  ASSERT_NE(dynamic_cast<TOggDataSource*>(compressed.get()), nullptr);
  EXPECT_EQ(compressed->GetChannels(), 2);
  EXPECT_NEAR(compressed->GetDuration(), 60.0f, 1e-3);
  // The first source stays open while the key changes. Opening the same name again must then give
  // the other class, so the choice belongs to each creation and is not remembered by name.
  SetConfig("keepogguncompressed", "1");
  auto whole = CreateSoundDataSource("track_60s.ogg", false);
  ASSERT_NE(dynamic_cast<TMemDataSource*>(whole.get()), nullptr);
  // Both classes report the decoded length in bytes; the compressed one must not report its file
  // size, or positions would mean different things in the two.
  EXPECT_EQ(whole->GetLength(), compressed->GetLength());
  // Streaming always reads the file as it plays.
  auto streamed = CreateSoundDataSource("fx_1s.ogg", true);
  // The key is still "1" here, so this also shows that asking for streaming wins over keeping
  // sounds uncompressed.
  EXPECT_NE(dynamic_cast<TOggDataSource*>(streamed.get()), nullptr);
}

TEST_F(DataSourceTest, ReadsPastTheEndAreCutAndAtTheEndGiveNothing) {
  SetConfig("keepogguncompressed", "0");
  // The same file opened both ways, since callers rely on one set of rules for Read whichever
  // class they were given.
  std::shared_ptr<TSoundDataSource> sources[] = {CreateSoundDataSource("fx_1s.ogg", false),
                                                 CreateSoundDataSource("fx_1s.ogg", true)};
  for (auto& source : sources) {
    ASSERT_NE(source, nullptr);
    const int64_t length = source->GetLength();
    std::vector<uint8_t> buffer(1000);
    // Only 100 bytes are left behind this position, so 1000 asked gives 100, and the return value
    // is how a caller learns of the cut.
    EXPECT_EQ(source->Read(buffer.data(), length - 100, 1000), 100u);
    EXPECT_EQ(source->Read(buffer.data(), length, 10), 0u);
    // Here length minus position is -4. Taken as an unsigned count that would be huge, so the
    // position has to be checked before the remainder is used.
    EXPECT_EQ(source->Read(buffer.data(), length + 4, 10), 0u);
    // A negative position gives nothing; it is not moved up to 0, which would hand out bytes the
    // caller did not ask for.
    EXPECT_EQ(source->Read(buffer.data(), -2, 10), 0u);
    EXPECT_EQ(source->Read(buffer.data(), 0, 0), 0u);
  }
}

// Two playing copies of one compressed sound read its one decoder at
// alternating positions; each gets its own data, and reads that start or end
// inside a frame get exactly their bytes.
TEST_F(DataSourceTest, SharedSourceReadAtTwoPositionsMatchesVorbisfile) {
  auto source = CreateSoundDataSource("track_60s.ogg", false);
  ASSERT_NE(dynamic_cast<TOggDataSource*>(source.get()), nullptr);
  const std::vector<uint8_t> reference = Bytes(DecodeWithVorbisfile(SoundFixture("track_60s.ogg")));
  // Fatal, because the comparisons below index the reference with positions taken from the source.
  ASSERT_EQ(static_cast<int64_t>(reference.size()), source->GetLength());

  // The spoolers share the source but each keeps its own position, so the decoder has to be moved
  // whenever the other one has read in between.
  TStreamSpooler first(source), second(source);
  second.SetPosition(10.0f);
  // One second of 16-bit stereo at 44100 Hz: 44100 * 4 bytes.
  const uint32_t half = 176400;
  std::vector<uint8_t> a(half), b(half);
  for (int i = 0; i < 4; ++i) {
    // Taken before the calls, because Fill moves the position on and the data must be compared
    // with where it began.
    const int64_t at_a = first.GetPosition(), at_b = second.GetPosition();
    ASSERT_TRUE(first.Fill(half, a.data(), nullptr, false));
    ASSERT_TRUE(second.Fill(half, b.data(), nullptr, false));
    EXPECT_TRUE(std::equal(a.begin(), a.end(), reference.begin() + at_a)) << "pass " << i;
    EXPECT_TRUE(std::equal(b.begin(), b.end(), reference.begin() + at_b)) << "pass " << i;
  }
  // A stereo frame is 4 bytes. {1, 7} starts inside the first sample and ends with the second
  // frame, {3, 1} is the last byte of the first frame, and 4000001 is one byte into a frame. The
  // last read starts 3 bytes before the end and asks for 8, so it gets 3.
  const struct {
    int64_t position;
    uint32_t count;
  } odd[] = {{1, 7}, {3, 1}, {2, 2}, {4000001, 13}, {1234567, 3}, {static_cast<int64_t>(reference.size()) - 3, 8}};
  for (const auto& read : odd) {
    std::vector<uint8_t> got(read.count, 0xEE);
    const uint32_t n = source->Read(got.data(), read.position, read.count);
    const uint32_t expected = static_cast<uint32_t>(
        std::min<int64_t>(read.count, static_cast<int64_t>(reference.size()) - read.position));
    // Fatal, since n bounds the comparison below: a larger value would run past the end of both
    // vectors.
    ASSERT_EQ(n, expected) << read.position;
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, reference.begin() + read.position)) << read.position;
  }
}

TEST_F(DataSourceTest, MonoAt22050HzKeepsItsFormat) {
  auto source = CreateSoundDataSource("mono_22050.ogg", false);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetRate(), 22050);
  EXPECT_EQ(source->GetChannels(), 1);
  // One second of mono at the file's own rate, 44100 bytes. The source does not convert to the
  // mixer's rate; that happens later, when the sound is played.
  EXPECT_EQ(source->GetLength(), 22050 * 2);
}

TEST_F(DataSourceTest, OggWithoutSamplesIsASilentSourceOfDurationZero) {
  for (bool streaming : {false, true}) {
    auto source = CreateSoundDataSource("empty.ogg", streaming);
    // No samples is not an error: the file opens, unlike one that is not Ogg, and callers must
    // cope with a length of 0.
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetLength(), 0);
    EXPECT_EQ(source->GetDuration(), 0.0f);
    uint8_t byte = 0;
    EXPECT_EQ(source->Read(&byte, 0, 1), 0u);
  }
}

TEST_F(DataSourceTest, TruncatedFileGivesWhatDecodes) {
  auto source = CreateSoundDataSource("truncated.ogg", false);
  ASSERT_NE(source, nullptr);
  // The reference comes from the same damaged file, so the test asks for as much as vorbisfile can
  // recover and not for a fixed number of samples.
  const DecodedPcm reference = DecodeWithVorbisfile(SoundFixture("truncated.ogg"));
  // Without this, two empty results would compare equal and the test would pass with nothing
  // decoded.
  ASSERT_GT(reference.samples.size(), 0u);
  EXPECT_EQ(ReadAll(*source), Bytes(reference));
  EXPECT_GT(source->GetDuration(), 10.0f);
  EXPECT_LT(source->GetDuration(), 30.0f);
}

TEST_F(DataSourceTest, BytesThatAreNotOggAreRefusedAndTraced) {
  // Has to exist before the sources are opened, so that it sees what they trace.
  TraceLogCapture log;
  EXPECT_EQ(CreateSoundDataSource("not_ogg.ogg", false), nullptr);
  EXPECT_EQ(CreateSoundDataSource("not_ogg.ogg", true), nullptr);
  EXPECT_TRUE(log.Contains("OGG file could not be opened"));
}

// The first page of a fixture with its identification header rewritten (and
// its checksum set again), registered as a file in memory.
class PatchedHeader {
 public:
  PatchedHeader(const char* name, uint8_t channels, uint32_t rate) : name_(name) {
    std::ifstream in(SoundFixture("fx_1s.ogg"), std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    auto* data = reinterpret_cast<unsigned char*>(bytes_.data());
    // An Ogg page header is 27 fixed bytes, the last of which (byte 26) counts the segments,
    // followed by one length byte per segment. The sum of those lengths is the body size: a single
    // 30-byte segment gives a header of 28 and a body of 30.
    const long header_len = 27 + data[26];
    long body_len = 0;
    for (int i = 0; i < data[26]; ++i) body_len += data[27 + i];
    unsigned char* ident = data + header_len;  // 1, "vorbis", version, channels, rate
    // One type byte, six of "vorbis" and four of version put the channel count at offset 11 and
    // the rate at 12 to 15.
    ident[11] = channels;
    // The rate is stored low byte first: 8000 is 0x1F40, written as 40 1F 00 00.
    for (int i = 0; i < 4; ++i) ident[12 + i] = static_cast<unsigned char>(rate >> (8 * i));
    ogg_page page{data, header_len, ident, body_len};
    // The page points into bytes_, so the new checksum is written in place. With the old one
    // libogg would drop the page, and each case would be refused for the wrong reason. It must
    // follow the edits and come before the file is registered.
    ogg_page_checksum_set(&page);
    RegisterMemoryFile(name_, bytes_.data(), bytes_.size());
  }
  const char* Name() const { return name_; }

 private:
  const char* name_;
  std::string bytes_;
};

TEST_F(DataSourceTest, UntrustedHeadersOutsideTheAcceptedFormatsAreRefused) {
  // Both ends of the rate range are accepted, 8000 and 192000, and one step outside either is
  // refused. Three channels come with an ordinary rate, so that only the channel count can be the
  // cause.
  const struct {
    uint8_t channels;
    uint32_t rate;
    bool opens;
  } cases[] = {{1, 8000, true}, {1, 192000, true}, {1, 7999, false}, {1, 192001, false}, {3, 44100, false},
               {1, 0x7FFFFFFF, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.channels} << " channels at " << c.rate);
    // Lives for both opens below, since the bytes it registered are its own member.
    PatchedHeader patched("patched.ogg", c.channels, c.rate);
    for (bool streaming : {false, true}) {
      auto source = CreateSoundDataSource(patched.Name(), streaming);
      // The limits must hold on both paths: a header refused when decoded whole may not slip in
      // through streaming.
      EXPECT_EQ(source != nullptr, c.opens);
      if (source) {
        EXPECT_EQ(source->GetRate(), static_cast<int>(c.rate));
      }
    }
  }
}

}  // namespace
