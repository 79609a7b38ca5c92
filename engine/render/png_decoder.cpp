#include "engine/render/png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <memory>
#include <new>

#include "engine/foundation/file.h"

namespace {

// Everything the decode owns, kept outside the function that sets the
// recovery point: a libpng error jumps back into that function, and only
// objects that outlive it can be trusted and cleaned up afterwards.
struct PngDecode {
  TFile* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::unique_ptr<png_bytep[]> rows;
  TDecodedImage image;

  ~PngDecode() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    FileClose(file);
  }
};

[[noreturn]] void PngErrorHandler(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng's warnings are about ancillary chunks it skips; they change nothing
// of the decode.
void PngWarningHandler(png_structp, png_const_charp) {}

void PngReadCallback(png_structp png, png_bytep data, png_size_t count) {
  TFile* file = static_cast<TFile*>(png_get_io_ptr(png));
  if (FileRead(file, data, count) != count) png_error(png, "Read Error");
}

// Runs the libpng calls under the recovery point. Locals here must not be
// read after a jump, so all state lives in the record.
bool ReadPngImage(PngDecode& d, uint32_t max_side) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_set_read_fn(d.png, d.file, PngReadCallback);
  png_set_sig_bytes(d.png, 8);
  png_read_info(d.png, d.info);

  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, color_type = 0;
  png_get_IHDR(d.png, d.info, &width, &height, &bit_depth, &color_type, nullptr, nullptr, nullptr);
  // The size is known now; refuse before libpng or we allocate rows for it.
  if (SquareSide(width, height, max_side) == 0) return false;

  if (bit_depth == 16) png_set_strip_16(d.png);
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
  if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
  if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
  bool has_alpha = (color_type & PNG_COLOR_MASK_ALPHA) != 0;
  if (!has_alpha) png_set_filler(d.png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(d.png);
  double file_gamma = 0.0;
  if (png_get_gAMA(d.png, d.info, &file_gamma)) png_set_gamma(d.png, 2.2, file_gamma);
  png_set_interlace_handling(d.png);

  png_read_update_info(d.png, d.info);
  int updated_type = 0;
  png_get_IHDR(d.png, d.info, &width, &height, &bit_depth, &updated_type, nullptr, nullptr, nullptr);
  if (color_type == PNG_COLOR_TYPE_PALETTE) has_alpha = (updated_type & PNG_COLOR_MASK_ALPHA) != 0;
  // Every combination above ends in four 8-bit bytes per pixel; rows of any
  // other size would not fit the square's stride.
  if (png_get_rowbytes(d.png, d.info) != static_cast<size_t>(width) * 4) return false;

  if (!AllocateSquare(width, height, max_side, &d.image)) png_error(d.png, "Visual PNG: out of memory");
  d.image.has_alpha = has_alpha;
  d.rows.reset(new (std::nothrow) png_bytep[height]);
  if (!d.rows) png_error(d.png, "Visual PNG: out of memory");
  for (png_uint_32 y = 0; y < height; ++y) d.rows[y] = d.image.Row(y);
  png_read_image(d.png, d.rows.get());
  png_read_end(d.png, nullptr);
  return true;
}

}  // namespace

bool DecodePngFile(const TString& name, uint32_t max_side, TDecodedImage* image) {
  PngDecode d;
  d.file = FileOpen(name, kFileReadBinary);
  if (!d.file) return false;
  png_byte signature[8];
  if (FileRead(d.file, signature, 8) != 8 || png_sig_cmp(signature, 0, 8) != 0) return false;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorHandler, PngWarningHandler);
  if (!d.png) return false;
  d.info = png_create_info_struct(d.png);
  if (!d.info) return false;
  if (!ReadPngImage(d, max_side)) return false;
  *image = std::move(d.image);
  return true;
}
