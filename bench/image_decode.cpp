// Image decoding: the engine's decoders (through the file layer, into the
// square BGRA buffer textures upload) against the same libraries called
// directly (libpng, libjpeg, OpenJPEG) on the same 1024 x 1024 pictures from
// memory into a tight buffer, both timed in the same run. Counters per
// format: engine_ms and library_ms per decode, their ratio, and the aim:
// the engine's decode within 1.15 times the library's.
//
// The pictures are the generated fixtures (build/fixtures/bench/); each is
// registered as a memory file, so neither side reads the disk while timed.
#include <benchmark/benchmark.h>
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <openjpeg.h>
#include <png.h>

#include <chrono>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/foundation/virtual_paths.h"
#include "engine/render/jp2_decoder.h"
#include "engine/render/jpeg_decoder.h"
#include "engine/render/png_decoder.h"

namespace {

// Each value indexes both kFiles and the cache in Picture, and is the argument the benchmark is
// registered with, so the order here and in kFiles must match. For each format, Picture first
// loads the bytes and registers them under the file's name. Every timed iteration then runs
// EngineDecode, which finds the picture by that name, and LibraryDecode, which takes the same
// bytes directly. The two times are summed separately and become the counters after the loop.
enum Format { kPng, kJpeg, kJp2 };
const char* const kFiles[] = {"photo1024.png", "photo1024.jpg", "photo1024.jp2"};

// Reads the file on the first call for a format and returns the cached bytes afterwards. The
// strings are static because the registered memory file is given a pointer to their contents,
// which therefore stays valid for the whole run.
const std::string& Picture(int format) {
  static std::string pictures[3];
  std::string& bytes = pictures[format];
  if (bytes.empty()) {
    std::ifstream in(std::string(KESTRANE_FIXTURES_DIR "/bench/") + kFiles[format], std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.empty()) std::fprintf(stderr, "missing fixture %s: build kestrane_fixtures\n", kFiles[format]);
    RegisterMemoryFile(kFiles[format], bytes.data(), bytes.size());
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// Plain decodes

struct MemoryInput {
  const uint8_t* at;
  size_t left;
};

// Delivers exactly count bytes or fails: png_error does not return but jumps back to the setjmp in
// PlainPng, so the copy never runs past the input.
void ReadPngMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (count > in->left) png_error(png, "short");
  std::memcpy(out, in->at, count);
  in->at += count;
  in->left -= count;
}

bool PlainPng(const std::string& bytes, std::vector<uint8_t>* pixels) {
  MemoryInput in{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  bool ok = false;
  if (!setjmp(png_jmpbuf(png))) {
    png_set_read_fn(png, &in, ReadPngMemory);
    png_read_info(png, info);
    // Transformations must be requested before png_read_update_info, which makes the row size
    // below describe the converted output.
    png_set_bgr(png);
    png_read_update_info(png, info);
    const size_t stride = png_get_rowbytes(png, info);
    pixels->resize(stride * png_get_image_height(png, info));
    // The row pointers are taken only after the resize, since a later reallocation would leave
    // them dangling.
    for (size_t y = 0; y < png_get_image_height(png, info); ++y) rows.push_back(pixels->data() + y * stride);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    ok = true;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

bool PlainJpeg(const std::string& bytes, std::vector<uint8_t>* pixels) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&cinfo, TRUE);
  // Must be set after the header is read, which picks a default, and before decompression starts.
  // Four bytes per pixel give a 1024-pixel row a stride of 4096.
  cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&cinfo);
  const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
  pixels->resize(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    // jpeg_read_scanlines advances output_scanline, so it serves as both loop counter and row
    // index.
    JSAMPROW row = pixels->data() + cinfo.output_scanline * stride;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Unlike the PNG reader, this one may return fewer bytes than asked: with 100 left and 4096 wanted
// it copies 100, and the next call reports the end with -1.
OPJ_SIZE_T ReadJp2Memory(void* out, OPJ_SIZE_T count, void* user) {
  auto* in = static_cast<MemoryInput*>(user);
  if (in->left == 0) return static_cast<OPJ_SIZE_T>(-1);
  if (count > in->left) count = in->left;
  std::memcpy(out, in->at, count);
  in->at += count;
  in->left -= count;
  return count;
}

bool PlainJp2(const std::string& bytes) {
  MemoryInput in{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  // No free function is passed, because the input lives on this function's stack.
  opj_stream_set_user_data(stream, &in, nullptr);
  opj_stream_set_user_data_length(stream, bytes.size());
  opj_stream_set_read_function(stream, ReadJp2Memory);
  opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_JP2);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  opj_setup_decoder(codec, &parameters);
  opj_image_t* image = nullptr;
  // Each step needs the one before it, so the chain stops at the first failure. The samples stay
  // in OpenJPEG's own image and are not copied to a packed buffer.
  const bool ok = opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image) &&
                  opj_end_decompress(codec, stream);
  opj_image_destroy(image);
  opj_destroy_codec(codec);
  opj_stream_destroy(stream);
  return ok;
}

// ---------------------------------------------------------------------------

constexpr double kAim = 1.15;

// Opens the picture by name, so Picture must have run for this format first. The image is released
// on return, within the timed span.
bool EngineDecode(int format) {
  TDecodedImage image;
  bool ok = false;
  switch (format) {
    case kPng: ok = DecodePngFile(kFiles[format], kMaxTextureSide, &image); break;
    case kJpeg: ok = DecodeJpegFile(kFiles[format], kMaxTextureSide, &image); break;
    default: ok = DecodeJp2File(kFiles[format], kMaxTextureSide, &image); break;
  }
  benchmark::DoNotOptimize(image.pixels.get());
  return ok;
}

// The vector is new on each call, so its allocation counts towards the library's time; for JPEG
// 2000 it stays empty.
bool LibraryDecode(int format, const std::string& bytes) {
  std::vector<uint8_t> pixels;
  bool ok = false;
  switch (format) {
    case kPng: ok = PlainPng(bytes, &pixels); break;
    case kJpeg: ok = PlainJpeg(bytes, &pixels); break;
    default: ok = PlainJp2(bytes); break;
  }
  benchmark::DoNotOptimize(pixels.data());
  return ok;
}

void BM_DecodeAgainstLibrary(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int format = static_cast<int>(state.range(0));
  // Loads and registers the picture before the loop, keeping the disk read out of both times.
  const std::string& bytes = Picture(format);
  double engine_s = 0;
  double library_s = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    const bool engine_ok = EngineDecode(format);
    const auto t1 = Clock::now();
    const bool library_ok = LibraryDecode(format, bytes);
    const auto t2 = Clock::now();
    if (!engine_ok || !library_ok) state.SkipWithError("decode failed");
    engine_s += std::chrono::duration<double>(t1 - t0).count();
    library_s += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["engine_ms"] = engine_s * 1e3 / n;
  state.counters["library_ms"] = library_s * 1e3 / n;
  // The iteration count cancels out, so the totals are divided directly: 23 ms against 20 ms gives
  // 1.15, exactly the aim.
  state.counters["ratio"] = library_s > 0 ? engine_s / library_s : 0;
  state.counters["aim"] = kAim;
  state.SetLabel(kFiles[format]);
}

}  // namespace

// DenseRange includes both ends, giving one run for each of 0, 1 and 2.
BENCHMARK(BM_DecodeAgainstLibrary)->DenseRange(kPng, kJp2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
