// JPEG and JPEG 2000 fixtures: colour, grey, progressive, CMYK and cut-off
// JPEG files; lossless JPEG 2000 files of every component layout the decoder
// handles, as JP2 files and as bare code streams.
#include <functional>

#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/fixture_pattern.h"
#include "tools/assetgen/image_encoders.h"

namespace {

using fixture::kImage;
using fixture::Pattern;

using Channel = std::function<int(int x, int y)>;

// Samples are interleaved: row by row, pixel by pixel, one value per channel in list order, so the
// list's length is also the component count. Each value is narrowed to a byte, so a channel has to
// return 0 to 255 or its high bits are lost.
JpegImage MakeJpeg(const Pattern& p, const std::vector<Channel>& channels) {
  JpegImage image;
  image.width = static_cast<uint32_t>(p.width);
  image.height = static_cast<uint32_t>(p.height);
  image.components = static_cast<int>(channels.size());
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      for (const Channel& channel : channels) image.samples.push_back(static_cast<uint8_t>(channel(x, y)));
  return image;
}

// Each lambda holds its own copy of the pattern, so the channels do not depend on the argument
// staying alive.
JpegImage Colour(const Pattern& p = kImage) {
  return MakeJpeg(p, {[p](int x, int y) { return p.Red(x, y); }, [p](int x, int y) { return p.Green(x, y); },
                      [p](int x, int y) { return p.Blue(x, y); }});
}

// The image is built when the returned writer runs, not when the writer is made, and afresh on
// each run.
AssetWriter Jpeg(std::function<JpegImage()> make) {
  return [make](const std::string& path) { return WriteJpegImage(path, make()); };
}

// A colour JPEG cut off: at the start of its scan (before any image data)
// or halfway through the scan's data.
AssetWriter CutJpeg(bool inside_data) {
  return [inside_data](const std::string& path) {
    // The whole file goes to the final path first and is read back from there, so the cut is made
    // in real encoder output; the last write replaces it.
    if (!WriteJpegImage(path, Colour({64, 48}))) return false;
    std::string bytes = ReadFileBytes(path);
    // FF DA is the JPEG start-of-scan marker. Inside scan data an FF byte is followed by a stuffed
    // 00 or a restart marker, so this pair does not turn up among the compressed bytes.
    const size_t scan = bytes.find("\xFF\xDA");
    if (scan == std::string::npos) return false;
    // With the marker at byte 600 of 2600, the cut inside the data keeps 600 + 2000 / 2 = 1600
    // bytes. The other cut keeps 600, so the marker itself goes too and only the segments before
    // it remain.
    bytes.resize(inside_data ? scan + (bytes.size() - scan) / 2 : scan);
    return WriteFileBytes(path, bytes);
  };
}

// One JPEG 2000 component of the whole image, or of every second sample.
Jp2Component Component(const Channel& channel, uint32_t step = 1) {
  // A reduced component takes single points and does not average. At step 2 a width of 5 gives x =
  // 0, 2, 4, so the size rounds up, which is how JPEG 2000 counts the samples of a component with
  // that dx.
  Jp2Component c;
  c.dx = c.dy = step;
  for (int y = 0; y < kImage.height; y += static_cast<int>(step))
    for (int x = 0; x < kImage.width; x += static_cast<int>(step)) c.samples.push_back(channel(x, y));
  return c;
}

Jp2Component Red() {
  return Component([](int x, int y) { return kImage.Red(x, y); });
}
Jp2Component Green(uint32_t step = 1) {
  return Component([](int x, int y) { return kImage.Green(x, y); }, step);
}
Jp2Component Blue(uint32_t step = 1) {
  return Component([](int x, int y) { return kImage.Blue(x, y); }, step);
}
Jp2Component Grey(uint32_t step = 1) {
  return Component([](int x, int y) { return kImage.Grey(x, y); }, step);
}
Jp2Component Alpha() {
  Jp2Component c = Component([](int x, int y) { return kImage.Alpha(x, y); });
  // The samples are made like any other component's; only this flag marks them as opacity.
  c.alpha = true;
  return c;
}

AssetWriter Jp2(bool code_stream, bool grey, std::function<std::vector<Jp2Component>()> components) {
  return [=](const std::string& path) {
    Jp2Image image;
    // This is the full image size even when components are subsampled; their dx and dy carry the
    // reduction.
    image.width = static_cast<uint32_t>(kImage.width);
    image.height = static_cast<uint32_t>(kImage.height);
    image.code_stream = code_stream;
    image.grey = grey;
    image.components = components();
    return WriteJp2Image(path, image);
  };
}

KESTRANE_GENERATED_FIXTURE("jpeg_decoder/color.jpg", Jpeg([] { return Colour(); }));
KESTRANE_GENERATED_FIXTURE("jpeg_decoder/gray.jpg",
                           Jpeg([] { return MakeJpeg(kImage, {[](int x, int y) { return kImage.Grey(x, y); }}); }));
// The samples equal those of color.jpg, so the two files differ only in how the scan data is
// arranged.
KESTRANE_GENERATED_FIXTURE("jpeg_decoder/progressive.jpg", Jpeg([] {
                             JpegImage image = Colour();
                             image.progressive = true;
                             return image;
                           }));
// The four patterns go in directly as the four samples, with no conversion from colour to ink.
KESTRANE_GENERATED_FIXTURE("jpeg_decoder/cmyk.jpg", Jpeg([] {
                             return MakeJpeg(kImage, {[](int x, int y) { return kImage.Red(x, y); },
                                                      [](int x, int y) { return kImage.Green(x, y); },
                                                      [](int x, int y) { return kImage.Blue(x, y); },
                                                      [](int x, int y) { return kImage.Alpha(x, y); }});
                           }));
KESTRANE_GENERATED_FIXTURE("jpeg_decoder/cut_in_data.jpg", CutJpeg(true));
KESTRANE_GENERATED_FIXTURE("jpeg_decoder/cut_before_data.jpg", CutJpeg(false));

KESTRANE_GENERATED_FIXTURE("jp2_decoder/rgb.jp2", Jp2(false, false, [] {
                             return std::vector{Red(), Green(), Blue()};
                           }));
KESTRANE_GENERATED_FIXTURE("jp2_decoder/rgba.jp2", Jp2(false, false, [] {
                             return std::vector{Red(), Green(), Blue(), Alpha()};
                           }));
KESTRANE_GENERATED_FIXTURE("jp2_decoder/gray.jp2", Jp2(false, true, [] { return std::vector{Grey()}; }));
KESTRANE_GENERATED_FIXTURE("jp2_decoder/gray_alpha.jp2", Jp2(false, true, [] { return std::vector{Grey(), Alpha()}; }));
KESTRANE_GENERATED_FIXTURE("jp2_decoder/gray12.jp2", Jp2(false, true, [] {
                             Jp2Component c = Component(
                                 [](int x, int y) { return kImage.Grey(x, y) << 4 | (kImage.Noise(x, y) & 0x0F); });
                             c.precision = 12;
                             return std::vector{c};
                           }));
// Red stays at full resolution while green and blue have every second sample in both directions,
// so the components differ in size.
KESTRANE_GENERATED_FIXTURE("jp2_decoder/subsampled.jp2", Jp2(false, false, [] {
                             return std::vector{Red(), Green(2), Blue(2)};
                           }));
// Here the only component is the reduced one, so nothing in the file has the full image size.
KESTRANE_GENERATED_FIXTURE("jp2_decoder/gray_subsampled.jp2", Jp2(false, true, [] { return std::vector{Grey(2)}; }));
KESTRANE_GENERATED_FIXTURE("jp2_decoder/five_components.j2k", Jp2(true, false, [] {
                             return std::vector{Red(), Green(), Blue(), Alpha(), Grey()};
                           }));
KESTRANE_GENERATED_FIXTURE("jp2_decoder/rgb.j2k", Jp2(true, false, [] { return std::vector{Red(), Green(), Blue()}; }));
KESTRANE_GENERATED_FIXTURE("jp2_decoder/rgba.j2k", Jp2(true, false, [] {
                             return std::vector{Red(), Green(), Blue(), Alpha()};
                           }));
KESTRANE_GENERATED_FIXTURE("jp2_decoder/signed.j2k", Jp2(true, true, [] {
                             // Moving 0..255 down by 128 gives -128..127, the range of a signed
                             // byte: grey 200 becomes 72. The flag below has to go with it, since
                             // the samples are now negative for dark pixels.
                             Jp2Component c = Component([](int x, int y) { return kImage.Grey(x, y) - 128; });
                             c.is_signed = true;
                             return std::vector{c};
                           }));

}  // namespace
