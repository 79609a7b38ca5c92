#pragma once
// TQmMiniVecDraw: the engine's glyph rasteriser. It turns outline streams
// (vec_font.h) into anti-aliased horizontal spans on a 4 x 4 sub-pixel
// grid, with optional outline and bold strokes, italic slant and rotation,
// and draws the spans as coloured lines through the text device or blends
// them into a locked target texture. Rasterised glyphs are kept as span
// records in the glyph cache and replayed in whatever colours are current.
//
// Units: quarter pixels (sub-pixels) both ways; outlines in font units.
//
// Layers: 0 and 1 are the two strokes (colour slots 255 and 254, winding
// fill), glyph layers start at 2 (even-odd fill, the fill style is the
// colour slot). The highest layer that is filled gives a region its colour.
// Colour slots map to four coverage rows emitted in order: 255 → 0 (the
// outline), 254 → 1 (the bold stroke), 1 → 3 (the text colour, on top),
// every other slot → 2.
//
// Whatever the glyph state, nothing leaves its bounds: edges are clipped to
// +-1600 pixels vertically and coverage to +-1600 pixels horizontally around
// the glyph's origin, a glyph has at most kMaxGlyphEdges edges, and the
// glyph cache holds at most 16 MiB of span records and keys before it is
// emptied.
//
// One instance, made and calibrated when the display is first set and
// destroyed at shut-down. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/vector.h"
#include "engine/render/text_device.h"
#include "engine/render/vec_font.h"

class TTexture;

inline constexpr int kSpanBatchVertices = 256;
inline constexpr int kFailedSpanBatchVertices = 64;
inline constexpr int kGlyphCacheBuckets = 2039;
inline constexpr size_t kMaxGlyphCacheBytes = 16u << 20;
inline constexpr int kMaxGlyphEdges = 1 << 20;
inline constexpr int kCoverageHalfWidth = 1600;  // pixels each side of a glyph's origin

// The glyph state, set by the caller before each glyph.
struct TGlyphState {
  float x_scale = 1.0f;  // quarter pixels per font unit
  float y_scale = 1.0f;
  float stroke_width[2] = {0.0f, 0.0f};  // pixels
  bool italic = false;
  float cosine = 1.0f;
  float sine = 0.0f;
};

// Where span lines are placed relative to the pixels they light.
struct TSpanOffsets {
  float start = 0.25f;
  float end = 0.25f;
  float row = 0.25f;
};

class TQmMiniVecDraw {
 public:
  TQmMiniVecDraw();
  virtual ~TQmMiniVecDraw();
  TQmMiniVecDraw(const TQmMiniVecDraw&) = delete;
  TQmMiniVecDraw& operator=(const TQmMiniVecDraw&) = delete;

  // The instance, or null before the display was first set.
  static TQmMiniVecDraw* Instance();
  // Makes the instance and calibrates it, once; later calls do nothing.
  static TQmMiniVecDraw* CreateInstance();
  static void DestroyInstance();

  TGlyphState& State() { return state_; }

  // The slot's colour ramp: 32 entries for coverage 1 to 32 of 16
  // sub-pixels, the colour with alpha 16 x coverage x A / 256 up to full
  // coverage (which gives A) and 255 x A / 256 above, with A the colour's
  // alpha byte times alpha. A later slot of the same row replaces it.
  void SetColorSlot(int slot, const TVec4& colour, float alpha);

  // Starts drawing at (x, y) in pixels: on the screen without a target (the
  // current texture is cleared), else into the target texture, which stays
  // locked until EndDraw or a BeginAt with another target. The origin is
  // the truncated position and the phases the remainders of the truncated
  // 4x and 4y divided by 4, with the dividend's sign.
  void BeginAt(float x, float y, const std::shared_ptr<TTexture>& target);
  // Rasterises (or replays) a glyph at (x, y) quarter pixels from the
  // origin. Uncached glyphs are rasterised every time (bars).
  void DrawGlyph(const TGlyphOutline& outline, int32_t x, int32_t y, bool cache = true);
  // Flushes the batch and unlocks and releases the target.
  void EndDraw();

  // Finds the span offsets that make span lines light exactly their pixels
  // on the text device; with no placement passing, (-0.75, -0.75, 0.25), and
  // when most placements lit nothing, a batch of 64 vertices and a second
  // run.
  void Calibrate();

  void ClearGlyphCache();

  // [Inspection]
  const TSpanOffsets& GetOffsets() const { return offsets_; }
  int GetBatchCapacity() const { return batch_capacity_; }
  // Glyphs rasterised (cache misses and uncached glyphs) since construction.
  int64_t GetRasterisedCount() const { return rasterised_; }
  size_t GetCachedSpanCount() const { return span_records_.size(); }
  int GetCachedGlyphCount() const { return static_cast<int>(keys_.size()); }
  // Plain glyphs take the one-fill path unless it is turned off; both paths
  // give the same spans.
  void UseOneFillPath(bool use) { one_fill_path_ = use; }

 private:
  struct Edge {
    float x0, y0, x1, y1;
    float slope;
    int32_t next;  // in its bucket
    int32_t first_row, last_row;  // the quarter rows it starts and ends in
    uint8_t fill;
    uint8_t layer;
  };
  // An edge crossing the rows being scanned, kept apart from the edge store
  // so that the scan walks and sorts one small array.
  struct ActiveEdge {
    float x;
    float slope;
    float y1;
    uint8_t fill;
    uint8_t layer;
  };
  struct SpanRecord {
    int16_t x0, x1, y;
    uint8_t level, row;
  };
  struct CacheKey {
    const uint8_t* outline;
    uint8_t x_phase, y_phase;
    TGlyphState state;
    bool operator==(const CacheKey& other) const;
  };
  struct CacheEntry {
    CacheKey key;
    int32_t next;
    uint32_t begin, end;  // span records
  };
  struct BatchSpan {
    int32_t h, j, r;
    uint32_t colour;
  };

  // [Outline pass]
  void BuildEdges(const TGlyphOutline& outline);
  void AddSegment(float x0, float y0, float x1, float y1, int layer, int fill);
  void StrokeSegment(float x0, float y0, float x1, float y1, int stroke);
  void AddEdge(float x0, float y0, float x1, float y1, int layer, int fill);
  TVec2 Transform(float x, float y) const;
  // [Scan pass]
  void Rasterise(const TGlyphOutline& outline, int64_t origin_x, int64_t origin_y);
  // The path for one layer with one fill style (plain glyphs); false, with
  // nothing drawn, where it does not apply.
  bool RasteriseOneFill(int64_t origin_x, int64_t origin_y);
  void ScanRow(int32_t y);
  void AddCoverage(int row, int64_t a, int64_t b);
  void FlushRows(int32_t pixel_row, int64_t origin_x, int64_t origin_y);
  // A run of coverage cells [x0, x1) of one coverage: a span, recorded while
  // caching.
  [[gnu::always_inline]] void EmitRun(int row, int32_t pixel_row, int32_t x0, int32_t x1, int32_t coverage,
                                      int64_t origin_x, int64_t origin_y);
  void ClearEdges();
  // [Output]
  void Replay(const CacheEntry& entry, int64_t origin_x, int64_t origin_y);
  void AppendRecords(const SpanRecord* span, const SpanRecord* stop, int32_t origin_x, int32_t origin_y);
  void OutputSpan(int64_t h, int64_t j, int64_t r, uint32_t colour);
  // OutputSpan's body, inlined where most spans are made.
  void ClampAndAppendSpan(int64_t h, int64_t j, int64_t r, uint32_t colour);
  // The span's two vertices, unclamped and not kept for a target.
  void AppendSpan(int64_t h, int64_t j, int64_t r, uint32_t colour);
  void FlushBatch();
  void BlendSpansIntoTarget();
  // [Calibration]
  // One run: false when no placement passed (lit_none counts the
  // placements that lit none of their tested pixels).
  bool RunCalibration(const std::shared_ptr<TTexture>& target, int* lit_none);

  TGlyphState state_;
  TSpanOffsets offsets_;

  // Colours: a ramp of 32 per coverage row.
  std::array<std::array<uint32_t, 32>, 4> ramps_{};
  float glyph_alpha_ = 1.0f;  // of the text colour, for the glyphs' own colours

  // Edges and their buckets, one per quarter-pixel row of +-1600 pixels.
  std::vector<Edge> edges_;
  std::vector<int32_t> buckets_;
  int32_t min_bucket_ = 0;
  int32_t max_bucket_ = -1;
  int32_t last_row_ = 0;  // the last quarter-pixel row an edge reaches
  int32_t glyph_x_phase_ = 0;
  int32_t glyph_y_phase_ = 0;
  std::vector<ActiveEdge> active_;
  // Fill state per layer for the row being scanned.
  std::array<int32_t, 256> layer_state_{};
  std::array<uint64_t, 4> filled_layers_{};
  int32_t min_layer_ = 0;  // of the glyph's edges
  int32_t max_layer_ = 0;

  // Coverage differences per row, one cell per pixel and two guard cells.
  std::array<std::vector<int32_t>, 4> coverage_;
  std::array<int32_t, 4> touched_min_{};
  std::array<int32_t, 4> touched_max_{};
  std::array<bool, 4> dirty_{};
  // A bit per cell a stretch wrote to: the flush visits only those (all
  // others hold 0), however wide the touched cells are.
  std::array<std::array<uint64_t, (kCoverageHalfWidth * 2 + 2 + 63) / 64>, 4> written_{};
  // The one-fill path: a bit per quarter pixel of every quarter row where
  // the fill toggles, and per quarter row whether its edge count changes.
  std::vector<uint64_t> toggles_;
  std::vector<uint8_t> row_parity_;
  // No span of the glyph being rasterised needs OutputSpan's clamp or goes
  // to a target.
  bool plain_spans_ = false;
  bool one_fill_path_ = true;

  // The glyph cache.
  std::vector<int32_t> cache_buckets_;
  std::vector<CacheEntry> keys_;
  std::vector<SpanRecord> span_records_;
  bool caching_ = false;
  bool cache_overflowed_ = false;
  int64_t rasterised_ = 0;

  // Drawing.
  int64_t origin_x_ = 0;
  int64_t origin_y_ = 0;
  int32_t x_phase_ = 0;
  int32_t y_phase_ = 0;
  std::shared_ptr<TTexture> target_;
  bool target_locked_ = false;
  TLockedPixels locked_;
  int batch_capacity_ = kSpanBatchVertices;
  // Only x, y and the colour change from span to span.
  std::array<TSpanVertex, kSpanBatchVertices> batch_;
  int batch_count_ = 0;
  // The batch's spans in pixels, kept only while drawing into a target.
  std::array<BatchSpan, kSpanBatchVertices / 2> batch_spans_;
};
