#include "engine/render/mini_vec_draw.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/foundation/byte_order.h"
#include "engine/foundation/color.h"

namespace {

constexpr int32_t kQuarterRows = kCoverageHalfWidth * 4;  // quarter-pixel rows each side
constexpr int32_t kCoverageCells = kCoverageHalfWidth * 2 + 2;
constexpr float kMaxQuarterX = 1.0e6f;                    // far outside any coverage row
constexpr int64_t kMaxPixel = int64_t{1} << 24;           // exact as a float
// Span records are int16: from an origin this far inside, no span end needs
// the clamp of OutputSpan.
constexpr int64_t kSafeOrigin = kMaxPixel - 32768;
bool IsSafeOrigin(int64_t x, int64_t y) {
  return x >= -kSafeOrigin && x <= kSafeOrigin && y >= -kSafeOrigin && y <= kSafeOrigin;
}
constexpr size_t kMaxSpanRecords = kMaxGlyphCacheBytes / 8;

std::unique_ptr<TQmMiniVecDraw> g_mini_vec_draw;

int64_t FloorDiv4(int64_t value) { return value >= 0 ? value / 4 : -((-value + 3) / 4); }
int64_t FloorMod4(int64_t value) { return value - 4 * FloorDiv4(value); }

float ClampFinite(float value, float limit) {
  if (!(value == value)) return 0.0f;
  return std::clamp(value, -limit, limit);
}

int RowOfSlot(int slot) {
  switch (slot) {
    case 255:
      return 0;
    case 254:
      return 1;
    case 1:
      return 3;
    default:
      return 2;
  }
}

// The state is hashed with the outline: a glyph drawn at ever new scales
// (a text sprite tweened in size) would else fill one chain.
template <class Key>
size_t HashKey(const Key& key) {
  uint64_t hash = reinterpret_cast<uintptr_t>(key.outline);
  auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 0x100000001B3ull; };
  auto bits = [](float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return uint64_t{word};
  };
  mix(uint64_t{key.x_phase} | uint64_t{key.y_phase} << 8 | uint64_t{key.state.italic} << 16);
  for (float value : {key.state.x_scale, key.state.y_scale, key.state.stroke_width[0], key.state.stroke_width[1],
                      key.state.cosine, key.state.sine}) {
    mix(bits(value));
  }
  return static_cast<size_t>(hash ^ (hash >> 29));
}

// std::lround for the clamped edge positions: a float plus a half is exact
// as a double, so truncating it rounds halves away from zero as lround does.
int64_t RoundHalfAway(float value) {
  const double d = value;
  return static_cast<int64_t>(d + std::copysign(0.5, d));
}

// RoundHalfAway(ClampFinite(x, kMaxQuarterX)) without branches: it runs for
// every active edge of every quarter row.
int64_t RoundQuarterX(float value) {
  const float finite = value == value ? value : 0.0f;
  return RoundHalfAway(std::min(std::max(finite, -kMaxQuarterX), kMaxQuarterX));
}

// std::floor for a quarter row inside +-1600 pixels, without the library
// call.
int32_t FloorOfRow(float y) {
  const auto truncated = static_cast<int32_t>(y);
  return truncated - (static_cast<float>(truncated) > y ? 1 : 0);
}

// A span's two line vertices: its pixel ends and row, placed by the offsets.
inline void PlaceSpan(TSpanVertex* v, int64_t h, int64_t j, int64_t r, uint32_t colour, const TSpanOffsets& offsets) {
  const float y = static_cast<float>(r) + offsets.row;
  v[0].x = static_cast<float>(h) + offsets.start;
  v[0].y = y;
  v[0].diffuse = colour;
  v[1].x = static_cast<float>(j) + offsets.end;
  v[1].y = y;
  v[1].diffuse = colour;
}

float ReadCoordinate(const uint8_t* bytes) { return static_cast<int16_t>(ReadLe16(bytes)) / 128.0f; }

}  // namespace

TQmMiniVecDraw::TQmMiniVecDraw()
    : buckets_(kQuarterRows * 2, -1), cache_buckets_(kGlyphCacheBuckets, -1) {
  for (auto& row : coverage_) row.assign(kCoverageCells, 0);
  touched_min_.fill(kCoverageCells);
  touched_max_.fill(-1);
  TSpanVertex blank;
  blank.z = 0.1f;
  blank.rhw = 0.5f;
  batch_.fill(blank);
}

TQmMiniVecDraw::~TQmMiniVecDraw() = default;

TQmMiniVecDraw* TQmMiniVecDraw::Instance() { return g_mini_vec_draw.get(); }

TQmMiniVecDraw* TQmMiniVecDraw::CreateInstance() {
  if (!g_mini_vec_draw) {
    g_mini_vec_draw = std::make_unique<TQmMiniVecDraw>();
    g_mini_vec_draw->Calibrate();
  }
  return g_mini_vec_draw.get();
}

void TQmMiniVecDraw::DestroyInstance() { g_mini_vec_draw.reset(); }

bool TQmMiniVecDraw::CacheKey::operator==(const CacheKey& o) const {
  return outline == o.outline && x_phase == o.x_phase && y_phase == o.y_phase &&
         state.x_scale == o.state.x_scale && state.y_scale == o.state.y_scale &&
         state.stroke_width[0] == o.state.stroke_width[0] && state.stroke_width[1] == o.state.stroke_width[1] &&
         state.italic == o.state.italic && state.cosine == o.state.cosine && state.sine == o.state.sine;
}

// ---------------------------------------------------------------------------
// [SECTION] Colours
// ---------------------------------------------------------------------------

void TQmMiniVecDraw::SetColorSlot(int slot, const TVec4& colour, float alpha) {
  const TColor packed(colour);
  const float scaled = ClampFinite(packed.GetAlpha() * alpha, 255.0f);
  const uint32_t a_max = static_cast<uint32_t>(std::max(scaled, 0.0f));
  const uint32_t rgb = packed.Get() & 0xFFFFFFu;
  auto& ramp = ramps_[RowOfSlot(slot)];
  for (uint32_t k = 0; k < 32; ++k) {
    const uint32_t a = k <= 15 ? 16 * (k + 1) * a_max / 256 : 255 * a_max / 256;
    ramp[k] = (a << 24) | rgb;
  }
  if (slot == 1) glyph_alpha_ = alpha;
}

// ---------------------------------------------------------------------------
// [SECTION] Drawing
// ---------------------------------------------------------------------------

void TQmMiniVecDraw::BeginAt(float x, float y, const std::shared_ptr<TTexture>& target) {
  TTextDevice* device = GetTextDevice();
  if (!target && device) device->ClearTexture();
  x = ClampFinite(x, 1.0e7f);
  y = ClampFinite(y, 1.0e7f);
  origin_x_ = static_cast<int64_t>(x);
  origin_y_ = static_cast<int64_t>(y);
  // C's remainder: the sign of the dividend.
  x_phase_ = static_cast<int32_t>(static_cast<int64_t>(x * 4.0f) % 4);
  y_phase_ = static_cast<int32_t>(static_cast<int64_t>(y * 4.0f) % 4);
  if (target == target_) return;
  EndDraw();
  target_ = target;
  if (target_) target_locked_ = device && device->LockTexture(target_.get(), &locked_);
}

void TQmMiniVecDraw::DrawGlyph(const TGlyphOutline& outline, int32_t x, int32_t y, bool cache) {
  if (!outline.data || outline.size <= 0) return;
  const int64_t gx = int64_t{x} + x_phase_;
  const int64_t gy = int64_t{y} + y_phase_;
  const int64_t origin_x = origin_x_ + FloorDiv4(gx);
  const int64_t origin_y = origin_y_ + FloorDiv4(gy);
  glyph_x_phase_ = static_cast<int32_t>(FloorMod4(gx));
  glyph_y_phase_ = static_cast<int32_t>(FloorMod4(gy));
  if (!cache) {
    Rasterise(outline, origin_x, origin_y);
    return;
  }
  CacheKey key{outline.data, static_cast<uint8_t>(glyph_x_phase_), static_cast<uint8_t>(glyph_y_phase_), state_};
  const size_t bucket = HashKey(key) % kGlyphCacheBuckets;
  for (int32_t i = cache_buckets_[bucket]; i >= 0; i = keys_[i].next) {
    if (keys_[i].key == key) {
      Replay(keys_[i], origin_x, origin_y);
      return;
    }
  }
  CacheEntry entry{key, cache_buckets_[bucket], static_cast<uint32_t>(span_records_.size()), 0};
  caching_ = true;
  cache_overflowed_ = false;
  Rasterise(outline, origin_x, origin_y);
  caching_ = false;
  // Keys count too: glyphs that make no spans (blanks, glyphs clipped away)
  // under ever new states would grow the cache without bound.
  const size_t bytes = span_records_.size() * sizeof(SpanRecord) + (keys_.size() + 1) * sizeof(CacheEntry);
  if (cache_overflowed_ || bytes > kMaxGlyphCacheBytes) {
    ClearGlyphCache();
    return;
  }
  entry.end = static_cast<uint32_t>(span_records_.size());
  keys_.push_back(entry);
  cache_buckets_[bucket] = static_cast<int32_t>(keys_.size() - 1);
}

void TQmMiniVecDraw::EndDraw() {
  FlushBatch();
  TTextDevice* device = GetTextDevice();
  if (target_ && target_locked_ && device) device->UnlockTexture(target_.get());
  target_.reset();
  target_locked_ = false;
  locked_ = TLockedPixels();
}

void TQmMiniVecDraw::ClearGlyphCache() {
  std::fill(cache_buckets_.begin(), cache_buckets_.end(), -1);
  keys_.clear();
  span_records_.clear();
}

// Inlined where spans are made.
inline void TQmMiniVecDraw::AppendSpan(int64_t h, int64_t j, int64_t r, uint32_t colour) {
  PlaceSpan(&batch_[batch_count_], h, j, r, colour, offsets_);
  batch_count_ += 2;
  if (batch_count_ + 2 > batch_capacity_) FlushBatch();
}

void TQmMiniVecDraw::Replay(const CacheEntry& entry, int64_t origin_x, int64_t origin_y) {
  if (target_ || !IsSafeOrigin(origin_x, origin_y)) {
    for (uint32_t i = entry.begin; i < entry.end; ++i) {
      const SpanRecord& s = span_records_[i];
      OutputSpan(origin_x + s.x0, origin_x + s.x1, origin_y + s.y, ramps_[s.row][s.level]);
    }
    return;
  }
  const SpanRecord* span = span_records_.data() + entry.begin;
  const SpanRecord* const end = span_records_.data() + entry.end;
  while (span < end) {
    // As many spans as the batch takes before AppendSpan would flush it.
    const SpanRecord* const stop = span + std::min<ptrdiff_t>((batch_capacity_ - batch_count_) / 2, end - span);
    AppendRecords(span, stop, static_cast<int32_t>(origin_x), static_cast<int32_t>(origin_y));
    batch_count_ += static_cast<int>(2 * (stop - span));
    span = stop;
    if (batch_count_ + 2 > batch_capacity_) FlushBatch();
  }
}

// AppendSpan for cached spans from a safe origin, where the ends fit an
// int32: the same sums and float conversions, with no member read or batch
// check per span. This is the hot path of cached text on the screen.
void TQmMiniVecDraw::AppendRecords(const SpanRecord* span, const SpanRecord* stop, int32_t origin_x,
                                   int32_t origin_y) {
  TSpanVertex* v = batch_.data() + batch_count_;
#if defined(__SSE2__)
  static_assert(sizeof(SpanRecord) == 8 && offsetof(SpanRecord, y) == 4, "x0, x1, y: the first three int16");
  const __m128i origin = _mm_setr_epi32(origin_x, origin_x, origin_y, 0);
  const __m128 offsets = _mm_setr_ps(offsets_.start, offsets_.end, offsets_.row, 0.0f);
  for (; span < stop; ++span, v += 2) {
    // x0, x1, y sign-extended to int32 lanes; the fourth lane is unused.
    const __m128i record = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(span));
    const __m128i ends = _mm_add_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(record, record), 16), origin);
    const __m128 placed = _mm_add_ps(_mm_cvtepi32_ps(ends), offsets);
    const __m128 xy = _mm_shuffle_ps(placed, placed, _MM_SHUFFLE(2, 1, 2, 0));  // x0, y, x1, y
    _mm_storel_pi(reinterpret_cast<__m64*>(&v[0].x), xy);
    _mm_storeh_pi(reinterpret_cast<__m64*>(&v[1].x), xy);
    v[0].diffuse = v[1].diffuse = ramps_[span->row][span->level];
  }
#else
  for (; span < stop; ++span, v += 2) {
    PlaceSpan(v, origin_x + span->x0, origin_x + span->x1, origin_y + span->y, ramps_[span->row][span->level],
              offsets_);
  }
#endif
}

void TQmMiniVecDraw::OutputSpan(int64_t h, int64_t j, int64_t r, uint32_t colour) {
  ClampAndAppendSpan(h, j, r, colour);
}

inline void TQmMiniVecDraw::ClampAndAppendSpan(int64_t h, int64_t j, int64_t r, uint32_t colour) {
  h = std::clamp(h, -kMaxPixel, kMaxPixel);
  j = std::clamp(j, -kMaxPixel, kMaxPixel);
  r = std::clamp(r, -kMaxPixel, kMaxPixel);
  if (target_) {
    batch_spans_[batch_count_ / 2] =
        BatchSpan{static_cast<int32_t>(h), static_cast<int32_t>(j), static_cast<int32_t>(r), colour};
  }
  AppendSpan(h, j, r, colour);
}

void TQmMiniVecDraw::FlushBatch() {
  if (batch_count_ == 0) return;
  if (target_) {
    if (target_locked_) BlendSpansIntoTarget();
  } else if (TTextDevice* device = GetTextDevice()) {
    device->DrawLineList(batch_.data(), batch_count_);
  }
  batch_count_ = 0;
}

void TQmMiniVecDraw::BlendSpansIntoTarget() {
  for (int i = 0; i < batch_count_ / 2; ++i) {
    const BatchSpan& span = batch_spans_[i];
    if (span.r < 0 || span.r >= locked_.height) continue;
    const int32_t from = std::max(span.h, 0);
    const int32_t to = std::min(span.j, locked_.width);
    const uint32_t a = span.colour >> 24;
    uint32_t* row = locked_.pixels + static_cast<size_t>(span.r) * locked_.pitch;
    for (int32_t x = from; x < to; ++x) {
      uint32_t blended = row[x] & 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t source = (span.colour >> shift) & 0xFF;
        const uint32_t destination = (row[x] >> shift) & 0xFF;
        blended |= ((source * a + destination * (255 - a)) / 255) << shift;
      }
      row[x] = blended;
    }
  }
}

// ---------------------------------------------------------------------------
// [SECTION] Outline pass
// ---------------------------------------------------------------------------

void TQmMiniVecDraw::BuildEdges(const TGlyphOutline& outline) {
  int layer = 2;
  int colours = 0;
  int base = 0;
  int fill[2] = {0, 0};
  SetColorSlot(0, TVec4(), 0.0f);
  float cx = 0.0f;
  float cy = 0.0f;
  auto segment = [&](float x1, float y1) {
    for (int stroke = 0; stroke < 2; ++stroke) {
      if (state_.stroke_width[stroke] != 0.0f) StrokeSegment(cx, cy, x1, y1, stroke);
    }
    AddSegment(cx, cy, x1, y1, layer, fill[0] != 0 ? fill[0] : fill[1]);
    cx = x1;
    cy = y1;
  };
  const uint8_t* p = outline.data;
  const uint8_t* end = outline.data + outline.size;
  while (p < end) {
    const uint8_t op = *p++;
    switch (op) {
      case kOutlineLayer:
        layer = std::min(layer + 1, 255);
        base = colours;
        fill[0] = fill[1] = 0;
        break;
      case kOutlineFill0:
      case kOutlineFill1:
        fill[op - kOutlineFill0] = *p ? std::min(*p + base, 255) : 0;
        p += 1;
        break;
      case kOutlineMove:
        cx = ReadCoordinate(p);
        cy = ReadCoordinate(p + 2);
        p += 4;
        break;
      case kOutlineLine:
        segment(ReadCoordinate(p), ReadCoordinate(p + 2));
        p += 4;
        break;
      case kOutlineCurve: {
        const float x0 = cx, y0 = cy;
        const float qx = ReadCoordinate(p), qy = ReadCoordinate(p + 2);
        const float x2 = ReadCoordinate(p + 4), y2 = ReadCoordinate(p + 6);
        p += 8;
        for (int piece = 1; piece <= 3; ++piece) {
          const float t = piece / 3.0f;
          segment(x0 + 2 * t * (qx - x0) + t * t * (x2 - 2 * qx + x0),
                  y0 + 2 * t * (qy - y0) + t * t * (y2 - 2 * qy + y0));
        }
        break;
      }
      case kOutlineColor:
        colours = std::min(colours + 1, 255);
        // Slots 254 and 255 belong to the strokes.
        if (colours < 254) SetColorSlot(colours, TVec4(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f), glyph_alpha_);
        p += 3;
        break;
      default:  // a checked outline holds no other opcode
        return;
    }
  }
}

void TQmMiniVecDraw::StrokeSegment(float x0, float y0, float x1, float y1, int stroke) {
  const float dx = x1 - x0;
  const float dy = y1 - y0;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0f) || state_.x_scale == 0.0f || state_.y_scale == 0.0f) return;
  const float w = state_.stroke_width[stroke];
  const float u = 4.0f * w / state_.x_scale * dx / length;
  const float v = 4.0f * w / state_.y_scale * dy / length;
  const float hexagon[6][2] = {{x0 + v, y0 - u}, {x0 - u, y0 - v}, {x0 - v, y0 + u},
                               {x1 - v, y1 + u}, {x1 + u, y1 + v}, {x1 + v, y1 - u}};
  for (int i = 0; i < 6; ++i) {
    const float* a = hexagon[i];
    const float* b = hexagon[(i + 1) % 6];
    AddSegment(a[0], a[1], b[0], b[1], stroke, 1);
  }
}

TVec2 TQmMiniVecDraw::Transform(float x, float y) const {
  if (state_.italic) x -= y / 3.0f;
  x *= state_.x_scale;
  y *= state_.y_scale;
  if (state_.sine != 0.0f) {
    const float turned_x = x * state_.cosine - y * state_.sine;
    y = x * state_.sine + y * state_.cosine;
    x = turned_x;
  }
  return TVec2(x + static_cast<float>(glyph_x_phase_), y + static_cast<float>(glyph_y_phase_));
}

void TQmMiniVecDraw::AddSegment(float x0, float y0, float x1, float y1, int layer, int fill) {
  const TVec2 a = Transform(x0, y0);
  const TVec2 b = Transform(x1, y1);
  AddEdge(a.x, a.y, b.x, b.y, layer, fill);
}

void TQmMiniVecDraw::AddEdge(float x0, float y0, float x1, float y1, int layer, int fill) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
  const bool swapped = y0 > y1;
  if (swapped) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  if (layer < 2) fill = swapped ? 1 : 0;
  // Clipped to the rows of +-1600 pixels: the buckets and the int16 span
  // records hold no more, whatever the scale, slant or rotation.
  const float limit = static_cast<float>(kQuarterRows);
  if (y1 < -limit || y0 > limit) return;
  if (y0 < -limit || y1 > limit) {
    const double dxdy = (static_cast<double>(x1) - x0) / (static_cast<double>(y1) - y0);
    if (y0 < -limit) {
      x0 = static_cast<float>(x0 + dxdy * (-limit - y0));
      y0 = -limit;
    }
    if (y1 > limit) {
      x1 = static_cast<float>(x1 - dxdy * (y1 - limit));
      y1 = limit;
    }
  }
  const int32_t first_row = FloorOfRow(y0);
  const int32_t last_row = FloorOfRow(y1);
  if (first_row == last_row || edges_.size() >= static_cast<size_t>(kMaxGlyphEdges)) return;
  x0 = ClampFinite(x0, kMaxQuarterX);
  x1 = ClampFinite(x1, kMaxQuarterX);
  const int32_t bucket = first_row + kQuarterRows;
  Edge edge{x0, y0, x1, y1, (x1 - x0) / (y1 - y0), buckets_[bucket], first_row, last_row,
            static_cast<uint8_t>(fill), static_cast<uint8_t>(layer)};
  edges_.push_back(edge);
  buckets_[bucket] = static_cast<int32_t>(edges_.size() - 1);
  if (edges_.size() == 1) {
    min_bucket_ = max_bucket_ = bucket;
    last_row_ = last_row;
    min_layer_ = max_layer_ = layer;
  } else {
    min_layer_ = std::min(min_layer_, layer);
    max_layer_ = std::max(max_layer_, layer);
    min_bucket_ = std::min(min_bucket_, bucket);
    max_bucket_ = std::max(max_bucket_, bucket);
    last_row_ = std::max(last_row_, last_row);
  }
}

void TQmMiniVecDraw::ClearEdges() {
  if (!edges_.empty()) std::fill(buckets_.begin() + min_bucket_, buckets_.begin() + max_bucket_ + 1, -1);
  edges_.clear();
  active_.clear();
}

// ---------------------------------------------------------------------------
// [SECTION] Scan pass
// ---------------------------------------------------------------------------

void TQmMiniVecDraw::Rasterise(const TGlyphOutline& outline, int64_t origin_x, int64_t origin_y) {
  ++rasterised_;
  BuildEdges(outline);
  if (edges_.empty()) return;
  plain_spans_ = !target_ && IsSafeOrigin(origin_x, origin_y);
  if (!one_fill_path_ || !RasteriseOneFill(origin_x, origin_y)) {
    // Row Y samples the quarter-pixel row [Y - 1, Y) of pixel row (Y - 1) / 4.
    const int32_t first = min_bucket_ - kQuarterRows + 1;
    for (int32_t y = first; y <= last_row_; ++y) {
      ScanRow(y);
      if (FloorMod4(y) == 0) FlushRows(static_cast<int32_t>(FloorDiv4(y - 1)), origin_x, origin_y);
    }
    if (FloorMod4(last_row_) != 0) FlushRows(static_cast<int32_t>(FloorDiv4(last_row_ - 1)), origin_x, origin_y);
  }
  ClearEdges();
}

// Inlined into the scan: it runs for every covered stretch of every row.
inline void TQmMiniVecDraw::AddCoverage(int row, int64_t a, int64_t b) {
  // Quarter pixels a to b inclusive, clipped to the row's 3200 pixels.
  const int64_t limit = int64_t{kCoverageHalfWidth} * 8;
  const int64_t from = std::clamp<int64_t>(a + kQuarterRows, 0, limit);
  const int64_t to = std::clamp<int64_t>(b + 1 + kQuarterRows, 0, limit);
  if (from >= to) return;
  std::vector<int32_t>& cells = coverage_[row];
  const int64_t first = from >> 2;
  const int64_t last = to >> 2;
  cells[first] += 4 - static_cast<int32_t>(from & 3);
  cells[first + 1] += static_cast<int32_t>(from & 3);
  cells[last] -= 4 - static_cast<int32_t>(to & 3);
  cells[last + 1] -= static_cast<int32_t>(to & 3);
  uint64_t* const written = written_[row].data();
  for (const int64_t cell : {first, first + 1, last, last + 1}) written[cell >> 6] |= uint64_t{1} << (cell & 63);
  touched_min_[row] = std::min(touched_min_[row], static_cast<int32_t>(first));
  touched_max_[row] = std::max(touched_max_[row], static_cast<int32_t>(last + 1));
  dirty_[row] = true;
}

void TQmMiniVecDraw::ScanRow(int32_t y) {
  // Edges that ended above the row leave; the others move down one row.
  // Edges are only copied after one left: copying an edge just written
  // stalls on the store.
  size_t kept = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    if (active_[i].y1 < static_cast<float>(y)) continue;
    if (kept != i) active_[kept] = active_[i];
    active_[kept].x += active_[kept].slope;
    ++kept;
  }
  active_.resize(kept);
  const int32_t bucket = y - 1 + kQuarterRows;
  if (bucket >= 0 && bucket < static_cast<int32_t>(buckets_.size())) {
    for (int32_t i = buckets_[bucket]; i >= 0; i = edges_[i].next) {
      const Edge& edge = edges_[i];
      active_.push_back(ActiveEdge{edge.x0 + edge.slope * (static_cast<float>(y) - edge.y0), edge.slope, edge.y1,
                                   edge.fill, edge.layer});
    }
  }
  // Nearly sorted from the row above: insertion sort, unless edges cross a
  // lot (then a full sort bounds the work).
  const size_t count = active_.size();
  ActiveEdge* const active = active_.data();
  size_t moves = 0;
  bool sorted = true;
  for (size_t i = 1; i < count && sorted; ++i) {
    // Compared by x alone first: loading the whole edge just after its x
    // was stored stalls on the store.
    if (!(active[i - 1].x > active[i].x)) continue;
    const ActiveEdge edge = active[i];
    size_t j = i;
    while (j > 0 && active[j - 1].x > edge.x) {
      active[j] = active[j - 1];
      --j;
      if (++moves > 8 * count + 64) sorted = false;
    }
    active[j] = edge;
  }
  if (!sorted) {
    std::sort(active_.begin(), active_.end(), [](const ActiveEdge& a, const ActiveEdge& b) { return a.x < b.x; });
  }

  int slot = 0;
  int64_t previous_x = 0;
  if (min_layer_ == max_layer_ && min_layer_ >= 2) {
    // One even-odd layer (plain text): its state is the colour slot.
    for (size_t i = 0; i < count; ++i) {
      const int64_t x = RoundQuarterX(active[i].x);
      if (slot != 0 && x > previous_x) AddCoverage(RowOfSlot(slot), previous_x, x - 1);
      previous_x = x;
      slot = slot == 0 ? active[i].fill : 0;
    }
    return;
  }
  filled_layers_.fill(0);
  for (size_t i = 0; i < count; ++i) {
    const ActiveEdge& edge = active[i];
    const int64_t x = RoundQuarterX(edge.x);
    if (slot != 0 && x > previous_x) AddCoverage(RowOfSlot(slot), previous_x, x - 1);
    previous_x = x;
    int32_t& state = layer_state_[edge.layer];
    if (edge.layer < 2) {
      state += edge.fill == 1 ? 1 : -1;  // winding
    } else {
      state = state == 0 ? edge.fill : 0;  // even-odd
    }
    uint64_t& word = filled_layers_[edge.layer >> 6];
    const uint64_t bit = uint64_t{1} << (edge.layer & 63);
    word = state != 0 ? (word | bit) : (word & ~bit);
    slot = 0;
    for (int w = max_layer_ >> 6; w >= 0; --w) {
      if (filled_layers_[w] == 0) continue;
      const int top = w * 64 + 63 - __builtin_clzll(filled_layers_[w]);
      slot = top == 0 ? 255 : top == 1 ? 254 : layer_state_[top];
      break;
    }
  }
  // Only this row's edges changed layer states: they start the next row at 0.
  for (size_t i = 0; i < count; ++i) layer_state_[active[i].layer] = 0;
}

inline void TQmMiniVecDraw::EmitRun(int row, int32_t pixel_row, int32_t x0, int32_t x1, int32_t coverage,
                                    int64_t origin_x, int64_t origin_y) {
  const int level = std::min(coverage, 32) - 1;
  x0 -= kCoverageHalfWidth;
  x1 -= kCoverageHalfWidth;
  if (caching_ && !cache_overflowed_) {
    if (span_records_.size() >= kMaxSpanRecords) {
      cache_overflowed_ = true;
    } else {
      span_records_.push_back(SpanRecord{static_cast<int16_t>(x0), static_cast<int16_t>(x1),
                                         static_cast<int16_t>(pixel_row), static_cast<uint8_t>(level),
                                         static_cast<uint8_t>(row)});
    }
  }
  if (plain_spans_) {
    AppendSpan(origin_x + x0, origin_x + x1, origin_y + pixel_row, ramps_[row][level]);
  } else {
    ClampAndAppendSpan(origin_x + x0, origin_x + x1, origin_y + pixel_row, ramps_[row][level]);
  }
}

void TQmMiniVecDraw::FlushRows(int32_t pixel_row, int64_t origin_x, int64_t origin_y) {
  for (int row = 0; row < 4; ++row) {
    if (!dirty_[row]) continue;
    int32_t* const cells = coverage_[row].data();
    int32_t coverage = 0;
    int32_t run_coverage = 0;
    int32_t run_start = 0;
    // Every stretch adds differences that sum to zero within the touched
    // cells, so the last run ends at the last touched cell at the latest.
    uint64_t* const written = written_[row].data();
    const int32_t end_word = touched_max_[row] >> 6;
    for (int32_t w = touched_min_[row] >> 6; w <= end_word; ++w) {
      for (uint64_t bits = std::exchange(written[w], 0); bits != 0; bits &= bits - 1) {
        const int32_t p = w * 64 + __builtin_ctzll(bits);
        coverage += cells[p];
        cells[p] = 0;
        if (coverage == run_coverage) continue;
        // Only pixels inside the row's 3200 make spans.
        const int32_t stop = std::min(p, kCoverageHalfWidth * 2);
        if (run_coverage > 0 && run_start < stop) {
          EmitRun(row, pixel_row, run_start, stop, run_coverage, origin_x, origin_y);
        }
        run_coverage = coverage;
        run_start = p;
      }
    }
    touched_min_[row] = kCoverageCells;
    touched_max_[row] = -1;
    dirty_[row] = false;
  }
}

// ---------------------------------------------------------------------------
// [SECTION] One-fill scan
// ---------------------------------------------------------------------------
//
// One even-odd layer whose edges all carry one fill style is filled where an
// odd number of crossings lie at or left of a quarter pixel, so no crossings
// need sorting: each edge toggles one bit per quarter row it crosses, a
// prefix XOR along a quarter row gives its filled quarters, and the pixels'
// coverage is the count over the four quarter rows of a pixel row. The spans
// and records are those of the scan pass, bit for bit.

namespace {

// Bit i of the result is the XOR of bits 0 to i.
uint64_t PrefixXor(uint64_t bits) {
  bits ^= bits << 1;
  bits ^= bits << 2;
  bits ^= bits << 4;
  bits ^= bits << 8;
  bits ^= bits << 16;
  bits ^= bits << 32;
  return bits;
}

constexpr uint64_t kEveryByte = 0x0101010101010101ull;
// Bit 8i + 7 set where byte i (at most 0x7F) is not zero.
uint64_t NonZeroBytes(uint64_t bytes) {
  return (((bytes & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | bytes) & 0x8080808080808080ull;
}
// Larger glyphs are left to the scan pass.
constexpr size_t kMaxToggleWords = size_t{1} << 16;

}  // namespace

bool TQmMiniVecDraw::RasteriseOneFill(int64_t origin_x, int64_t origin_y) {
  if (min_layer_ != max_layer_ || min_layer_ < 2) return false;
  const uint8_t fill = edges_.front().fill;
  if (fill == 0) return false;
  // Quarter row Y is row Y - row_base of the bit rows, four to a pixel row.
  const int32_t first_pixel_row = static_cast<int32_t>(FloorDiv4(min_bucket_ - kQuarterRows));
  const int32_t pixel_rows = static_cast<int32_t>(FloorDiv4(last_row_ - 1)) - first_pixel_row + 1;
  const int32_t row_base = 4 * first_pixel_row + 1;
  const size_t rows = static_cast<size_t>(pixel_rows) * 4;
  float min_x = kMaxQuarterX;
  float max_x = -kMaxQuarterX;
  if (row_parity_.size() < rows + 1) row_parity_.resize(rows + 1);
  std::fill(row_parity_.begin(), row_parity_.begin() + static_cast<ptrdiff_t>(rows + 1), uint8_t{0});
  bool one_fill = true;
  for (const Edge& edge : edges_) {
    one_fill &= edge.fill == fill;
    min_x = std::min(min_x, std::min(edge.x0, edge.x1));
    max_x = std::max(max_x, std::max(edge.x0, edge.x1));
    // The edge crosses quarter rows first_row + 1 to last_row.
    row_parity_[static_cast<size_t>(edge.first_row + 1 - row_base)] ^= 1;
    row_parity_[static_cast<size_t>(edge.last_row + 1 - row_base)] ^= 1;
  }
  if (!one_fill) return false;
  // An odd crossing count (an open contour, an edge dropped) leaves the
  // scan pass's last stretch unfilled, which toggles cannot say.
  uint8_t parity = 0;
  for (size_t i = 0; i < rows; ++i) {
    parity ^= row_parity_[i];
    if (parity != 0) return false;
  }
  // Toggles at quarter positions [first_bit, first_bit + 64 x words) of the
  // coverage rows' [0, 8 x 1600], with slack for the stepped positions.
  constexpr int64_t kRowBits = int64_t{kCoverageHalfWidth} * 8;
  constexpr int64_t kSlack = 8;
  const int64_t low = std::clamp<int64_t>(RoundQuarterX(min_x) + kQuarterRows - kSlack, 0, kRowBits);
  const int64_t high = std::clamp<int64_t>(RoundQuarterX(max_x) + kQuarterRows + kSlack, 0, kRowBits);
  const int64_t first_bit = low & ~int64_t{63};
  const size_t words = static_cast<size_t>((high - first_bit) / 64 + 1);
  if (words * rows > kMaxToggleWords) return false;
  if (toggles_.size() < words * rows) toggles_.resize(words * rows);
  uint64_t* const toggles = toggles_.data();
  const uint64_t bit_count = words * 64;
  // Toggles below this need no clamp.
  const uint64_t row_bit_count = std::min<uint64_t>(bit_count, static_cast<uint64_t>(kRowBits - first_bit));
  bool inside = true;
  for (const Edge& edge : edges_) {
    // The scan pass's stepping, operation for operation.
    const int32_t first = edge.first_row + 1;
    const int32_t last = edge.last_row;
    float x = edge.x0 + edge.slope * (static_cast<float>(first) - edge.y0);
    uint64_t* row = toggles + static_cast<size_t>(first - row_base) * words;
    for (int32_t y = first;; row += words) {
      uint64_t bit;
      if (std::fabs(x) < kMaxQuarterX) {
        bit = static_cast<uint64_t>(RoundHalfAway(x) + kQuarterRows - first_bit);
      } else {
        bit = bit_count;
      }
      // Outside the coverage row, the scan pass clamps.
      if (bit >= row_bit_count) {
        bit = static_cast<uint64_t>(std::clamp<int64_t>(RoundQuarterX(x) + kQuarterRows, 0, kRowBits) - first_bit);
        if (bit >= bit_count) {
          inside = false;
          break;
        }
      }
      row[bit >> 6] ^= uint64_t{1} << (bit & 63);
      if (++y > last) break;
      x += edge.slope;
    }
  }
  if (!inside) {
    std::fill(toggles, toggles + words * rows, uint64_t{0});
    return false;
  }
  const int colour_row = RowOfSlot(fill);
  const int32_t first_cell = static_cast<int32_t>(first_bit / 4);
  // Cells from 3200 on are outside the coverage rows (3200 is a word start).
  const int32_t end_cell = std::min(first_cell + static_cast<int32_t>(words) * 16, kCoverageHalfWidth * 2);
  for (int32_t pixel_row = 0; pixel_row < pixel_rows; ++pixel_row) {
    uint64_t* const quarter_rows = toggles + static_cast<size_t>(pixel_row) * 4 * words;
    uint64_t carry[4] = {0, 0, 0, 0};
    int32_t run_coverage = 0;
    int32_t run_start = 0;
    for (int32_t cell = first_cell; cell < end_cell; cell += 16) {
      // Quarters filled per pixel: even pixels in the bytes of one word,
      // odd pixels in the other.
      uint64_t* const column = quarter_rows + static_cast<size_t>(cell - first_cell) / 16;
      uint64_t even = 0;
      uint64_t odd = 0;
      if ((column[0] | column[words] | column[2 * words] | column[3 * words]) == 0) {
        // No toggles: each quarter row stays filled or empty across.
        const uint64_t filled = (carry[0] & 4) + (carry[1] & 4) + (carry[2] & 4) + (carry[3] & 4);
        even = odd = kEveryByte * filled;
      } else {
        for (int q = 0; q < 4; ++q) {
          uint64_t& word = column[static_cast<size_t>(q) * words];
          uint64_t filled = PrefixXor(word) ^ carry[q];
          word = 0;
          carry[q] = 0 - (filled >> 63);
          filled -= (filled >> 1) & 0x5555555555555555ull;
          filled = (filled & 0x3333333333333333ull) + ((filled >> 2) & 0x3333333333333333ull);
          even += filled & 0x0F0F0F0F0F0F0F0Full;
          odd += (filled >> 4) & 0x0F0F0F0F0F0F0F0Full;
        }
      }
      // A bit per pixel whose coverage differs from the pixel before it:
      // bit 8i for pixel 2i, bit 8i + 1 for pixel 2i + 1.
      const uint64_t before_even = (odd << 8) | static_cast<uint64_t>(run_coverage);
      uint64_t changes = NonZeroBytes(even ^ before_even) >> 7 | NonZeroBytes(odd ^ even) >> 6;
      while (changes != 0) {
        const int b = __builtin_ctzll(changes);
        changes &= changes - 1;
        const int k = (b >> 3) * 2 + (b & 1);
        const int32_t coverage = static_cast<int32_t>(((b & 1 ? odd : even) >> (b & ~7)) & 0xFF);
        if (run_coverage > 0) {
          EmitRun(colour_row, first_pixel_row + pixel_row, run_start, cell + k, run_coverage, origin_x, origin_y);
        }
        run_coverage = coverage;
        run_start = cell + k;
      }
    }
    if (run_coverage > 0) {
      EmitRun(colour_row, first_pixel_row + pixel_row, run_start, end_cell, run_coverage, origin_x, origin_y);
    }
  }
  // Words past the coverage rows' end were not read.
  if (first_cell + static_cast<int32_t>(words) * 16 > end_cell) {
    std::fill(toggles, toggles + words * rows, uint64_t{0});
  }
  return true;
}
