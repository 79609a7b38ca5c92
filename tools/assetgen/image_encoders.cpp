/*
 * Encodes images held in memory to PNG, JPEG and JPEG 2000 files and moves whole files to and from
 * byte strings. The PNG and JPEG writers each own their file and library handles in a struct whose
 * destructor frees them, and call a body function that holds the setjmp, because both libraries
 * report errors by a long jump. The JPEG 2000 writer checks results and cleans up by hand. A
 * failed encoding can leave a partial file at the path.
 */
#include "tools/assetgen/image_encoders.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <openjpeg.h>
#include <png.h>

#include <csetjmp>
#include <fstream>
#include <iterator>

namespace {

// Returns false every time, so callers can write "ok || Fail(...)" and get both the result and a
// message on failure.
bool Fail(const std::string& path, const char* what) {
  std::fprintf(stderr, "assetgen: %s: %s\n", path.c_str(), what);
  return false;
}

}  // namespace

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open shows up here as well, since writing to an unopened stream sets its error state.
  return out.good() || Fail(path, "cannot write");
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // These iterators keep white space. A file that cannot be opened gives an empty string, just
  // like an empty file.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------------------
// PNG

namespace {

struct PngWrite {
  FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWrite() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

// The caller builds rows, so a jump back into this function does not skip that vector's
// destructor.
bool WritePngBody(PngWrite& w, const PngImage& image, std::vector<png_bytep>& rows) {
  // Gives 0 at first; a libpng error later jumps back here with a nonzero value.
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, w.file);
  png_set_IHDR(w.png, w.info, image.width, image.height, image.bit_depth, image.color_type,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty()) {
    // The palette is a flat run of red, green, blue bytes: 6 bytes make 2 colours.
    std::vector<png_color> colours(image.palette.size() / 3);
    for (size_t i = 0; i < colours.size(); ++i)
      colours[i] = {image.palette[3 * i], image.palette[3 * i + 1], image.palette[3 * i + 2]};
    png_set_PLTE(w.png, w.info, colours.data(), static_cast<int>(colours.size()));
  }
  // Palette alpha takes precedence over a transparent colour, which is one grey value or else
  // three values.
  if (!image.palette_alpha.empty()) {
    png_set_tRNS(w.png, w.info, image.palette_alpha.data(), static_cast<int>(image.palette_alpha.size()), nullptr);
  } else if (!image.transparent.empty()) {
    png_color_16 key{};
    if (image.transparent.size() == 1) {
      key.gray = image.transparent[0];
    } else {
      key.red = image.transparent[0];
      key.green = image.transparent[1];
      key.blue = image.transparent[2];
    }
    png_set_tRNS(w.png, w.info, nullptr, 0, &key);
  }
  if (image.gamma != 0.0) png_set_gAMA(w.png, w.info, image.gamma);
  // This writes the header chunks, so palette, transparency and gamma must be set before it.
  png_write_info(w.png, w.info);
  png_write_image(w.png, rows.data());
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

bool WritePngImage(const std::string& path, const PngImage& image) {
  PngWrite w;
  w.file = std::fopen(path.c_str(), "wb");
  if (!w.file) return Fail(path, "cannot open");
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (w.png) w.info = png_create_info_struct(w.png);
  // info stays null when either create call fails, so one test covers both.
  if (!w.info) return Fail(path, "libpng cannot start");
  std::vector<png_bytep> rows;
  for (const auto& row : image.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  return WritePngBody(w, image, rows) || Fail(path, "libpng error");
}

// ---------------------------------------------------------------------------
// JPEG

namespace {

struct JpegErrors {
  // Must stay the first member: libjpeg hands back a pointer to it, which JpegWriteError casts to
  // the whole struct.
  jpeg_error_mgr pub;
  jmp_buf recovery;
};

// Replaces libjpeg's standard handler, which would end the program.
[[noreturn]] void JpegWriteError(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->recovery, 1);
}

struct JpegWrite {
  FILE* file = nullptr;
  jpeg_compress_struct cinfo{};
  JpegErrors errors{};
  ~JpegWrite() {
    jpeg_destroy_compress(&cinfo);
    if (file) std::fclose(file);
  }
};

bool WriteJpegBody(JpegWrite& w, const JpegImage& image) {
  if (setjmp(w.errors.recovery)) return false;
  jpeg_create_compress(&w.cinfo);
  jpeg_stdio_dest(&w.cinfo, w.file);
  w.cinfo.image_width = image.width;
  w.cinfo.image_height = image.height;
  w.cinfo.input_components = image.components;
  w.cinfo.in_color_space = image.components == 1 ? JCS_GRAYSCALE : image.components == 4 ? JCS_CMYK : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; quality and progression
  // then adjust them.
  jpeg_set_defaults(&w.cinfo);
  jpeg_set_quality(&w.cinfo, image.quality, TRUE);
  if (image.progressive) jpeg_simple_progression(&w.cinfo);
  jpeg_start_compress(&w.cinfo, TRUE);
  const size_t stride = static_cast<size_t>(image.width) * image.components;
  while (w.cinfo.next_scanline < w.cinfo.image_height) {
    // Rows lie end to end without padding: 100 pixels of 3 components give a stride of 300. The
    // write call advances next_scanline.
    JSAMPROW row = const_cast<JSAMPROW>(image.samples.data() + w.cinfo.next_scanline * stride);
    jpeg_write_scanlines(&w.cinfo, &row, 1);
  }
  jpeg_finish_compress(&w.cinfo);
  return true;
}

}  // namespace

bool WriteJpegImage(const std::string& path, const JpegImage& image) {
  JpegWrite w;
  w.file = std::fopen(path.c_str(), "wb");
  if (!w.file) return Fail(path, "cannot open");
  // The error handler must be in place before jpeg_create_compress, which can already report an
  // error.
  w.cinfo.err = jpeg_std_error(&w.errors.pub);
  w.errors.pub.error_exit = JpegWriteError;
  return WriteJpegBody(w, image) || Fail(path, "libjpeg error");
}

// ---------------------------------------------------------------------------
// JPEG 2000

bool WriteJp2Image(const std::string& path, const Jp2Image& image) {
  std::vector<opj_image_cmptparm_t> parameters(image.components.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    const Jp2Component& c = image.components[i];
    parameters[i] = {};
    parameters[i].dx = c.dx;
    parameters[i].dy = c.dy;
    // Rounds up, so a partly covered last sample counts: width 13 with dx 2 gives 7.
    parameters[i].w = (image.width + c.dx - 1) / c.dx;
    parameters[i].h = (image.height + c.dy - 1) / c.dy;
    parameters[i].prec = c.precision;
    parameters[i].sgnd = c.is_signed;
  }
  opj_image_t* img = opj_image_create(static_cast<OPJ_UINT32>(parameters.size()), parameters.data(),
                                      image.grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB);
  if (!img) return Fail(path, "openjpeg cannot make the image");
  img->x1 = image.width;
  img->y1 = image.height;
  for (size_t i = 0; i < parameters.size(); ++i) {
    img->comps[i].alpha = image.components[i].alpha ? 1 : 0;
    const auto& samples = image.components[i].samples;
    // The buffer holds w * h samples, so the component must not bring more.
    std::copy(samples.begin(), samples.end(), img->comps[i].data);
  }

  opj_cparameters_t settings;
  opj_set_default_encoder_parameters(&settings);
  settings.numresolution = 3;  // the small fixtures are only 12 samples high
  settings.tcp_numlayers = 1;
  settings.cp_disto_alloc = 1;
  // A rate of 0 selects lossless coding with the reversible transform.
  settings.tcp_rates[0] = image.lossy_rate;
  settings.irreversible = image.lossy_rate > 0 ? 1 : 0;
  // The colour transform mixes the first three components sample by sample, so it is left off when
  // their horizontal spacing differs.
  settings.tcp_mct = parameters.size() >= 3 && image.components[0].dx == image.components[1].dx &&
                             image.components[1].dx == image.components[2].dx
                         ? 1
                         : 0;

  opj_codec_t* codec = opj_create_compress(image.code_stream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
  opj_stream_t* stream = opj_stream_create_default_file_stream(path.c_str(), OPJ_FALSE);
  // The chain stops at the first failure, and the handles are released below either way.
  const bool ok = codec && stream && opj_setup_encoder(codec, &settings, img) &&
                  opj_start_compress(codec, img, stream) && opj_encode(codec, stream) &&
                  opj_end_compress(codec, stream);
  if (stream) opj_stream_destroy(stream);
  if (codec) opj_destroy_codec(codec);
  opj_image_destroy(img);
  return ok || Fail(path, "openjpeg error");
}
