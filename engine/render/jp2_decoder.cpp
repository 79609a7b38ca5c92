#include "engine/render/jp2_decoder.h"

#include <openjpeg.h>

#include <cstring>
#include <vector>

#include "engine/foundation/file.h"
#include "engine/render/jp2_coding_styles.h"
#include "engine/render/jp2_size_marker.h"

namespace {

constexpr uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr uint8_t kCodeStreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};  // SOC, then SIZ

// ---------------------------------------------------------------------------
// The stream over an engine file

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user) {
  size_t read = FileRead(static_cast<TFile*>(user), buffer, count);
  return read ? read : static_cast<OPJ_SIZE_T>(-1);
}

bool SeekTo(TFile* file, OPJ_OFF_T position) {
  if (position < 0 || position > file->Size()) return false;
  FileSeek(file, static_cast<long>(position), kSeekStart);
  return true;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user) {
  TFile* file = static_cast<TFile*>(user);
  return SeekTo(file, FileTell(file) + count) ? count : -1;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T position, void* user) {
  return SeekTo(static_cast<TFile*>(user), position) ? OPJ_TRUE : OPJ_FALSE;
}

// The codec the file's first bytes call for; false for anything else.
bool DetectCodec(TFile* file, OPJ_CODEC_FORMAT* codec) {
  uint8_t head[sizeof kJp2Signature] = {};
  size_t read = FileRead(file, head, sizeof head);
  FileSeek(file, 0, kSeekStart);
  if (read == sizeof head && std::memcmp(head, kJp2Signature, sizeof head) == 0) {
    *codec = OPJ_CODEC_JP2;
    return true;
  }
  if (read >= sizeof kCodeStreamStart && std::memcmp(head, kCodeStreamStart, sizeof kCodeStreamStart) == 0) {
    *codec = OPJ_CODEC_J2K;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Components to pixels

// The components chosen for the pixel bytes; -1 where there is none.
struct ComponentChoice {
  bool grey = false;
  int colour[3] = {-1, -1, -1};  // red, green, blue (grey: the first)
  int alpha = -1;
};

ComponentChoice ChooseComponents(const opj_image_t& img) {
  ComponentChoice choice;
  const bool unknown_space = img.color_space == OPJ_CLRSPC_UNSPECIFIED || img.color_space == OPJ_CLRSPC_UNKNOWN;
  choice.grey = img.color_space == OPJ_CLRSPC_GRAY || (unknown_space && img.numcomps <= 2);
  std::vector<int> colours;
  for (OPJ_UINT32 i = 0; i < img.numcomps; ++i) {
    if (img.comps[i].alpha != 0 && choice.alpha < 0) {
      choice.alpha = static_cast<int>(i);
    } else {
      colours.push_back(static_cast<int>(i));
    }
  }
  // A bare code stream carries no alpha flags: grey-alpha and RGBA are told
  // by their component count.
  if (choice.alpha < 0 && unknown_space && (img.numcomps == 2 || img.numcomps == 4)) {
    choice.alpha = colours.back();
    colours.pop_back();
  }
  for (size_t i = 0; i < colours.size() && i < 3; ++i) choice.colour[i] = colours[i];
  return choice;
}

const opj_image_comp_t* Readable(const opj_image_t& img, int index, uint32_t width, uint32_t height) {
  if (index < 0) return nullptr;
  const opj_image_comp_t& comp = img.comps[index];
  if (!comp.data || comp.dx != 1 || comp.dy != 1 || comp.w < width || comp.h < height) return nullptr;
  return &comp;
}

uint8_t SampleByte(const opj_image_comp_t& comp, uint32_t x, uint32_t y) {
  uint32_t value = static_cast<uint32_t>(comp.data[static_cast<size_t>(y) * comp.w + x]);
  if (comp.sgnd) value += 1u << (comp.prec - 1);
  return static_cast<uint8_t>(comp.prec <= 8 ? value << (8 - comp.prec) : value >> (comp.prec - 8));
}

// Writes one component into byte `offset` of every image pixel; with
// replicate, into the three colour bytes, alpha set opaque.
void WriteComponent(const opj_image_comp_t& comp, int offset, bool replicate, TDecodedImage* image) {
  for (uint32_t y = 0; y < image->height; ++y) {
    uint8_t* pixel = image->Row(y);
    for (uint32_t x = 0; x < image->width; ++x, pixel += 4) {
      const uint8_t value = SampleByte(comp, x, y);
      if (replicate) {
        pixel[0] = pixel[1] = pixel[2] = value;
        pixel[3] = 0xFF;
      } else {
        pixel[offset] = value;
      }
    }
  }
}

void FillByte(int offset, uint8_t value, TDecodedImage* image) {
  const size_t count = static_cast<size_t>(image->side) * image->side;
  uint8_t* pixel = image->pixels.get();
  for (size_t i = 0; i < count; ++i, pixel += 4) pixel[offset] = value;
}

// Continues every row by its last pixel and the last row downwards.
void ReplicateBorder(TDecodedImage* image) {
  for (uint32_t y = 0; y < image->height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(image->Row(y));
    for (uint32_t x = image->width; x < image->side; ++x) row[x] = row[image->width - 1];
  }
  for (uint32_t y = image->height; y < image->side; ++y)
    std::memcpy(image->Row(y), image->Row(image->height - 1), image->Stride());
}

void FillPixels(const opj_image_t& img, TDecodedImage* image) {
  const ComponentChoice choice = ChooseComponents(img);
  const opj_image_comp_t* alpha = Readable(img, choice.alpha, image->width, image->height);
  if (choice.grey) {
    if (const opj_image_comp_t* grey = Readable(img, choice.colour[0], image->width, image->height))
      WriteComponent(*grey, 0, true, image);
  } else {
    // Bytes blue, green, red from the components red, green, blue; an
    // unreadable one leaves its byte 0, as allocated.
    for (int byte = 0; byte < 3; ++byte) {
      if (const opj_image_comp_t* comp = Readable(img, choice.colour[2 - byte], image->width, image->height))
        WriteComponent(*comp, byte, false, image);
    }
    if (!alpha) FillByte(3, 0xFF, image);
  }
  if (alpha) WriteComponent(*alpha, 3, false, image);
  image->has_alpha = alpha != nullptr;
  ReplicateBorder(image);
}

// ---------------------------------------------------------------------------

struct Jp2Decode {
  TFile* file = nullptr;
  opj_stream_t* stream = nullptr;
  opj_codec_t* codec = nullptr;
  opj_image_t* img = nullptr;

  ~Jp2Decode() {
    if (img) opj_image_destroy(img);
    if (codec) opj_destroy_codec(codec);
    if (stream) opj_stream_destroy(stream);
    FileClose(file);
  }
};

bool HeaderAcceptable(const opj_image_t& img, uint32_t max_side) {
  if (img.numcomps == 0 || img.numcomps > kJp2MaxComponents || img.x1 <= img.x0 || img.y1 <= img.y0) return false;
  for (OPJ_UINT32 i = 0; i < img.numcomps; ++i)
    if (img.comps[i].prec == 0 || img.comps[i].prec > kJp2MaxPrecision) return false;
  return SquareSide(img.x1 - img.x0, img.y1 - img.y0, max_side) != 0;
}

}  // namespace

bool DecodeJp2File(const TString& name, uint32_t max_side, TDecodedImage* image) {
  Jp2Decode d;
  d.file = FileOpen(name, kFileReadBinary);
  OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
  if (!d.file || !DetectCodec(d.file, &format)) return false;
  // The library builds every tile while it reads the header: sizes, tiles
  // and components are checked from the bytes before it sees them.
  TJp2SizeMarker size;
  if (!ReadJp2SizeMarker(d.file, format == OPJ_CODEC_JP2, &size) || !Jp2SizeAcceptable(size, max_side)) return false;
  // And the precincts and code-blocks it builds for a tile.
  TJp2CodingCounts coding;
  if (!CountJp2CodingRecords(d.file, size, &coding) || !Jp2CodingAcceptable(coding, max_side)) return false;
  FileSeek(d.file, 0, kSeekStart);

  d.stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
  if (!d.stream) return false;
  opj_stream_set_user_data(d.stream, d.file, nullptr);
  opj_stream_set_user_data_length(d.stream, static_cast<OPJ_UINT64>(d.file->Size()));
  opj_stream_set_read_function(d.stream, StreamRead);
  opj_stream_set_skip_function(d.stream, StreamSkip);
  opj_stream_set_seek_function(d.stream, StreamSeek);

  d.codec = opj_create_decompress(format);
  opj_dparameters_t parameters;
  opj_set_default_decoder_parameters(&parameters);
  if (!d.codec || !opj_setup_decoder(d.codec, &parameters)) return false;
  if (!opj_read_header(d.stream, d.codec, &d.img) || !HeaderAcceptable(*d.img, max_side)) return false;
  if (!opj_decode(d.codec, d.stream, d.img) || !opj_end_decompress(d.codec, d.stream)) return false;
  // A palette box turns components into new ones: look again.
  if (!HeaderAcceptable(*d.img, max_side)) return false;

  TDecodedImage decoded;
  if (!AllocateSquare(d.img->x1 - d.img->x0, d.img->y1 - d.img->y0, max_side, &decoded)) return false;
  FillPixels(*d.img, &decoded);
  *image = std::move(decoded);
  return true;
}
