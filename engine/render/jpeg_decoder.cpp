#include "engine/render/jpeg_decoder.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <csetjmp>

#include "engine/foundation/file.h"
#include "engine/foundation/trace_log.h"

namespace {

constexpr size_t kSourceBufferSize = 4096;
// The library's memory beside the coefficients of a multi-scan file: tables,
// row buffers and the file source.
constexpr long kWorkingMemory = 16777216;

struct JpegErrorManager {
  jpeg_error_mgr pub;
  jmp_buf recovery;
};

[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
  longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->recovery, 1);
}

// Warnings (level -1) are counted and the first is traced; the trace
// messages of higher levels are not wanted.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  if (cinfo->err->num_warnings++ == 0) {
    char text[JMSG_LENGTH_MAX];
    cinfo->err->format_message(cinfo, text);
    TraceLog("%s", text);
  }
}

// The library's standard file source, over the engine's file reads.
struct JpegFileSource {
  jpeg_source_mgr pub;
  TFile* file;
  JOCTET* buffer;
  bool start_of_file;
};

void JpegSourceInit(j_decompress_ptr cinfo) { reinterpret_cast<JpegFileSource*>(cinfo->src)->start_of_file = true; }

boolean JpegSourceFill(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<JpegFileSource*>(cinfo->src);
  size_t count = FileRead(src->file, src->buffer, kSourceBufferSize);
  if (count == 0) {
    if (src->start_of_file) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    // The data ended early: say so and hand over an end-of-image marker, so
    // the rows decoded so far survive.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    count = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = count;
  src->start_of_file = false;
  return TRUE;
}

void JpegSourceSkip(j_decompress_ptr cinfo, long num_bytes) {
  if (num_bytes <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  while (num_bytes > static_cast<long>(src->bytes_in_buffer)) {
    num_bytes -= static_cast<long>(src->bytes_in_buffer);
    JpegSourceFill(cinfo);
  }
  src->next_input_byte += num_bytes;
  src->bytes_in_buffer -= static_cast<size_t>(num_bytes);
}

void JpegSourceTerm(j_decompress_ptr) {}

void SetJpegFileSource(j_decompress_ptr cinfo, TFile* file) {
  auto* src = static_cast<JpegFileSource*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegFileSource)));
  src->buffer = static_cast<JOCTET*>(
      (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kSourceBufferSize));
  src->pub.init_source = JpegSourceInit;
  src->pub.fill_input_buffer = JpegSourceFill;
  src->pub.skip_input_data = JpegSourceSkip;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = JpegSourceTerm;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  src->file = file;
  cinfo->src = &src->pub;
}

// A progressive (or otherwise multi-scan) file keeps every coefficient of
// the image until its last scan: 64 of JCOEF per block of every component,
// rows and columns of blocks rounded up to the component's sampling. The
// library cannot spill them to disk, so the decoder is given this much.
long CoefficientBytes(const jpeg_decompress_struct& cinfo) {
  auto round_up = [](long count, long multiple) { return (count + multiple - 1) / multiple * multiple; };
  long bytes = 0;
  for (int i = 0; i < cinfo.num_components; ++i) {
    const jpeg_component_info& c = cinfo.comp_info[i];
    bytes += round_up(c.width_in_blocks, c.h_samp_factor) * round_up(c.height_in_blocks, c.v_samp_factor) *
             static_cast<long>(sizeof(JBLOCK));
  }
  return bytes;
}

// What the decode owns, outside the function a library error jumps back to.
struct JpegDecode {
  TFile* file = nullptr;
  jpeg_decompress_struct cinfo{};
  JpegErrorManager errors{};
  TDecodedImage image;

  // Safe on a decompressor whose creation never finished: a zeroed one has
  // no memory manager to free.
  ~JpegDecode() {
    jpeg_destroy_decompress(&cinfo);
    FileClose(file);
  }
};

bool ReadJpegImage(JpegDecode& d, uint32_t max_side) {
  if (setjmp(d.errors.recovery)) return false;
  jpeg_create_decompress(&d.cinfo);
  d.cinfo.mem->max_memory_to_use = kWorkingMemory;
  SetJpegFileSource(&d.cinfo, d.file);
  jpeg_read_header(&d.cinfo, TRUE);
  // Sizes within the limit and at most four components (one or three make
  // pixels) bound the coefficients to what the largest allowed image needs.
  if (SquareSide(d.cinfo.image_width, d.cinfo.image_height, max_side) == 0 || d.cinfo.num_components > 4)
    return false;
  d.cinfo.mem->max_memory_to_use = kWorkingMemory + CoefficientBytes(d.cinfo);

  d.cinfo.out_color_space = JCS_EXT_BGRX;
  jpeg_start_decompress(&d.cinfo);
  if (d.cinfo.output_components != 4 || d.cinfo.output_width != d.cinfo.image_width ||
      d.cinfo.output_height != d.cinfo.image_height)
    return false;
  if (!AllocateSquare(d.cinfo.output_width, d.cinfo.output_height, max_side, &d.image)) return false;
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    JSAMPROW row = d.image.Row(d.cinfo.output_scanline);
    jpeg_read_scanlines(&d.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

}  // namespace

bool DecodeJpegFile(const TString& name, uint32_t max_side, TDecodedImage* image) {
  JpegDecode d;
  d.file = FileOpen(name, kFileReadBinary);
  if (!d.file) return false;
  d.cinfo.err = jpeg_std_error(&d.errors.pub);
  d.errors.pub.error_exit = JpegErrorExit;
  d.errors.pub.emit_message = JpegEmitMessage;
  if (!ReadJpegImage(d, max_side)) return false;
  *image = std::move(d.image);
  return true;
}
