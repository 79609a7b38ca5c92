/*
 * Defines the plain values that cross the display interface: rectangles, pixel formats, surface
 * descriptions, device state and the constants that go with them. The records have default values,
 * so a value-initialised one is a known starting point, and pointers in them own nothing. A
 * DxPixelFormat and DxSurfaceCaps travel inside DxSurfaceDesc, which GetSurfaceDesc and Lock fill
 * for the caller. Some constant groups are bits to be combined and others are single choices, and
 * the same number recurs across groups, so a constant has meaning only in its own field or call.
 */
#pragma once
// Records and constants of the display interface (dx_interfaces.h). Names
// follow the DirectX 7 ones the display back end is written against; the
// values are this interface's own wherever a format or a trace does not
// depend on them.
#include <cstdint>
#include <string>

// [SECTION] Plain records

// Left, top, right, bottom in pixels; right and bottom exclusive.
struct DxRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  // Because right is exclusive, left 10 and right 14 give 4. An inverted rectangle gives a
  // negative size, so test for <= 0 where the rectangle has not been checked.
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  // All four edges count, so two empty rectangles at different positions are not equal.
  bool operator==(const DxRect& o) const = default;
};

// A device or adapter identity: four 32-bit words.
struct DxGuid {
  uint32_t words[4] = {0, 0, 0, 0};
  bool operator==(const DxGuid& o) const = default;
};

// A default-constructed format has a bit count of 0, which DxLoadSurfaceFromMemory rejects as an
// invalid pixel format.
struct DxPixelFormat {
  uint32_t flags = 0;           // DDPF_*
  uint32_t rgb_bit_count = 0;   // also the depth of a z-buffer format
  // Masks apply to the pixel value after its bytes are joined little-endian. Each must be one
  // unbroken run of bits, because packing derives a shift and a bit count from it.
  uint32_t r_mask = 0;
  uint32_t g_mask = 0;
  uint32_t b_mask = 0;
  // Zero means no alpha channel: such pixels unpack as fully opaque, and packing drops the alpha.
  uint32_t a_mask = 0;
  // This compares the flags as well, unlike DxTextureFormatOf, which looks only at the bit count
  // and masks.
  bool operator==(const DxPixelFormat& o) const = default;
};

struct DxSurfaceCaps {
  uint32_t caps = 0;   // DDSCAPS_*
  uint32_t caps2 = 0;  // DDSCAPS2_*
};

// In an answer, width and height are those of the whole surface, even when only part of it was
// locked.
struct DxSurfaceDesc {
  uint32_t flags = 0;  // DDSD_*: which fields a creation request fills
  uint32_t width = 0;
  uint32_t height = 0;
  // Step between rows by this and not by width times pixel size, since rows may be padded:
  // DxMemorySurface gives 5 pixels of 2 bytes a pitch of 12, not 10.
  int32_t pitch = 0;   // bytes per row; filled by Lock and GetSurfaceDesc
  uint32_t back_buffer_count = 0;
  uint32_t refresh_rate = 0;
  // Lock points this at the first pixel of the locked rectangle, not of the surface. It is null
  // after GetSurfaceDesc alone.
  void* surface = nullptr;  // the locked pixels
  DxPixelFormat format;
  DxSurfaceCaps caps;
  uint32_t texture_stage = 0;
};

struct DxBltFx {
  uint32_t fx = 0;  // DDBLTFX_*
  // A pixel in the destination's own format, written without conversion: pure red is 0xF800 for
  // R5G6B5 and 0xFF0000 for X8R8G8B8.
  uint32_t fill_color = 0;
};

// What the driver can do (the part of DDCAPS the display reads).
struct DxDDCaps {
  uint32_t caps = 0;
  uint32_t color_key_caps = 0;  // DDCKEYCAPS_*
  uint32_t video_memory_total = 0;
  uint32_t video_memory_free = 0;
};

struct DxDeviceIdentifier {
  std::string driver;
  std::string description;
  uint32_t driver_version_high = 0;
  uint32_t driver_version_low = 0;
  uint32_t vendor_id = 0;
  uint32_t device_id = 0;
  uint32_t subsys_id = 0;
  uint32_t revision = 0;
  DxGuid device_identifier;
};

// A 3D device's description and capabilities.
struct DxDeviceDesc {
  std::string description;
  std::string name;
  DxGuid device_guid;
  uint32_t dev_caps = 0;          // D3DDEVCAPS_*
  uint32_t tri_shade_caps = 0;    // D3DPSHADECAPS_*
  uint32_t tri_texture_caps = 0;  // D3DPTEXTURECAPS_*
  uint32_t render_bit_depth = 0;  // DDBD_*
  uint32_t z_buffer_bit_depth = 0;
  uint32_t max_texture_width = 0;
  uint32_t max_texture_height = 0;
  uint32_t max_texture_aspect_ratio = 0;
};

// The default covers the full depth range from 0 to 1 but has no area, so width and height must be
// set.
struct DxViewport {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  float min_z = 0.0f;
  float max_z = 1.0f;
  bool operator==(const DxViewport& o) const = default;
};

// Row-major, for row vectors (a point is multiplied from the left).
struct DxMatrix {
  // Starts as the identity. With row vectors, a translation sits in m[3][0] to m[3][2], and
  // applying A and then B is the product A * B.
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // Elements compare as floats: 0 and -0 are equal, and a matrix holding a NaN is unequal even to
  // itself.
  bool operator==(const DxMatrix& o) const = default;
};

struct DxColorValue {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
  bool operator==(const DxColorValue& o) const = default;
};

// The default is black in every term, alpha included, so a lit surface needs its colours set
// explicitly.
struct DxMaterial {
  DxColorValue diffuse;
  DxColorValue ambient;
  DxColorValue specular;
  DxColorValue emissive;
  float power = 0.0f;
  bool operator==(const DxMaterial& o) const = default;
};

// The desktop as the window system reports it.
struct DxDesktopInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t palette_size = -1;  // -1: no palette
  uint32_t refresh_rate = 0;  // 0: unknown
};

// [SECTION] Surface descriptions and capabilities

inline constexpr uint32_t DDSD_CAPS = 0x1;
inline constexpr uint32_t DDSD_HEIGHT = 0x2;
inline constexpr uint32_t DDSD_WIDTH = 0x4;
inline constexpr uint32_t DDSD_PITCH = 0x8;
inline constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
inline constexpr uint32_t DDSD_PIXELFORMAT = 0x1000;
inline constexpr uint32_t DDSD_TEXTURESTAGE = 0x100000;

// DxFormatFor adds this bit to DDPF_RGB only when there is an alpha mask: A8R8G8B8 gets 0x41 and
// X8R8G8B8 gets 0x40.
inline constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
inline constexpr uint32_t DDPF_RGB = 0x40;
inline constexpr uint32_t DDPF_ZBUFFER = 0x400;
inline constexpr uint32_t DDPF_LUMINANCE = 0x20000;

// DxMemorySurface::Flip looks for this bit to find the surface to exchange pixels with.
inline constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
inline constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
inline constexpr uint32_t DDSCAPS_FLIP = 0x10;
inline constexpr uint32_t DDSCAPS_FRONTBUFFER = 0x20;
inline constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
inline constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x800;
inline constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
inline constexpr uint32_t DDSCAPS_3DDEVICE = 0x2000;
inline constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x4000;
inline constexpr uint32_t DDSCAPS_ZBUFFER = 0x20000;
inline constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
// The DDSCAPS2 bits belong in caps2. In caps, 0x10 would mean DDSCAPS_FLIP.
inline constexpr uint32_t DDSCAPS2_TEXTUREMANAGE = 0x10;
inline constexpr uint32_t DDSCAPS2_HINTANTIALIASING = 0x100;

// [SECTION] DirectDraw calls

inline constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
inline constexpr uint32_t DDSCL_NORMAL = 0x8;
inline constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;
inline constexpr uint32_t DDSCL_FPUPRESERVE = 0x1000;

// Needs a DxBltFx for the colour; DxMemorySurface::Blt returns DDERR_INVALIDPARAMS without one.
inline constexpr uint32_t DDBLT_COLORFILL = 0x400;
inline constexpr uint32_t DDBLT_DDFX = 0x800;
inline constexpr uint32_t DDBLT_WAIT = 0x1000000;
inline constexpr uint32_t DDBLTFX_NOTEARING = 0x8;
// Being 0, this cannot be tested with &; it only states that no colour key bit is set.
inline constexpr uint32_t DDBLTFAST_NOCOLORKEY = 0x0;
inline constexpr uint32_t DDBLTFAST_WAIT = 0x10;

inline constexpr uint32_t DDLOCK_WAIT = 0x1;
// DxMemorySurface skips BeforeWrite and AfterWrite for such a lock, so changes made through it
// would go unreported.
inline constexpr uint32_t DDLOCK_READONLY = 0x10;
// DxMemorySurface skips BeforeRead for such a lock, so the memory may hold outdated pixels until
// the caller writes them.
inline constexpr uint32_t DDLOCK_WRITEONLY = 0x20;

inline constexpr uint32_t DDGFS_CANFLIP = 0x1;
inline constexpr uint32_t DDGFS_ISFLIPDONE = 0x2;
inline constexpr uint32_t DDGBS_CANBLT = 0x1;
inline constexpr uint32_t DDGBS_ISBLTDONE = 0x2;
inline constexpr uint32_t DDFLIP_WAIT = 0x1;
inline constexpr uint32_t DDWAITVB_BLOCKBEGIN = 0x1;

inline constexpr uint32_t DDENUM_ATTACHEDSECONDARYDEVICES = 0x1;
inline constexpr uint32_t DDENUM_DETACHEDSECONDARYDEVICES = 0x2;

inline constexpr uint32_t DDCKEYCAPS_SRCBLT = 0x200;

// The bits run against the depth: 8 bits is 0x800 and 32 bits is 0x100. Test them as bits;
// comparing them by size would order depths backwards.
inline constexpr uint32_t DDBD_8 = 0x800;
inline constexpr uint32_t DDBD_16 = 0x400;
inline constexpr uint32_t DDBD_24 = 0x200;
inline constexpr uint32_t DDBD_32 = 0x100;

// [SECTION] Direct3D device capabilities

inline constexpr uint32_t D3DDEVCAPS_SEPARATETEXTUREMEMORIES = 0x4000;
inline constexpr uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
inline constexpr uint32_t D3DDEVCAPS_HWRASTERIZATION = 0x80000;
inline constexpr uint32_t D3DPSHADECAPS_COLORGOURAUDRGB = 0x8;
inline constexpr uint32_t D3DPSHADECAPS_SPECULARGOURAUDRGB = 0x200;
inline constexpr uint32_t D3DPTEXTURECAPS_SQUAREONLY = 0x20;

// [SECTION] Direct3D device state

enum DxTransformState : uint32_t {
  D3DTRANSFORMSTATE_WORLD = 1,
  D3DTRANSFORMSTATE_VIEW = 2,
  D3DTRANSFORMSTATE_PROJECTION = 3,
};

// The numbers are sparse and reach 148, so an array indexed directly by state needs at least 149
// entries.
enum DxRenderState : uint32_t {
  D3DRENDERSTATE_ANTIALIAS = 2,
  D3DRENDERSTATE_ZENABLE = 7,
  D3DRENDERSTATE_SHADEMODE = 9,
  D3DRENDERSTATE_ZWRITEENABLE = 14,
  D3DRENDERSTATE_ALPHATESTENABLE = 15,
  D3DRENDERSTATE_SRCBLEND = 19,
  D3DRENDERSTATE_DESTBLEND = 20,
  D3DRENDERSTATE_CULLMODE = 22,
  D3DRENDERSTATE_ZFUNC = 23,
  D3DRENDERSTATE_ALPHAREF = 24,
  D3DRENDERSTATE_ALPHAFUNC = 25,
  D3DRENDERSTATE_ALPHABLENDENABLE = 27,
  D3DRENDERSTATE_SPECULARENABLE = 29,
  D3DRENDERSTATE_TEXTUREFACTOR = 60,
  D3DRENDERSTATE_WRAP0 = 128,
  D3DRENDERSTATE_CLIPPING = 136,
  D3DRENDERSTATE_LIGHTING = 137,
  D3DRENDERSTATE_AMBIENT = 139,
  D3DRENDERSTATE_COLORVERTEX = 141,
  D3DRENDERSTATE_NORMALIZENORMALS = 143,
  D3DRENDERSTATE_DIFFUSEMATERIALSOURCE = 145,
  D3DRENDERSTATE_SPECULARMATERIALSOURCE = 146,
  D3DRENDERSTATE_AMBIENTMATERIALSOURCE = 147,
  D3DRENDERSTATE_EMISSIVEMATERIALSOURCE = 148,
};

inline constexpr uint32_t D3DANTIALIAS_NONE = 0;
inline constexpr uint32_t D3DANTIALIAS_SORTINDEPENDENT = 2;
inline constexpr uint32_t D3DSHADE_FLAT = 1;
inline constexpr uint32_t D3DSHADE_GOURAUD = 2;
// No culling is 1, not 0, so a zeroed state value is not a valid cull mode.
inline constexpr uint32_t D3DCULL_NONE = 1;
inline constexpr uint32_t D3DCULL_CW = 2;
inline constexpr uint32_t D3DCULL_CCW = 3;
inline constexpr uint32_t D3DCMP_LESSEQUAL = 4;
inline constexpr uint32_t D3DCMP_GREATEREQUAL = 7;
inline constexpr uint32_t D3DMCS_MATERIAL = 0;

inline constexpr uint32_t D3DBLEND_ZERO = 1;
inline constexpr uint32_t D3DBLEND_ONE = 2;
inline constexpr uint32_t D3DBLEND_SRCCOLOR = 3;
inline constexpr uint32_t D3DBLEND_INVSRCCOLOR = 4;
// Paired with D3DBLEND_INVSRCALPHA as the destination factor, this gives ordinary transparency:
// alpha 0.25 yields 0.25 of the source plus 0.75 of the destination.
inline constexpr uint32_t D3DBLEND_SRCALPHA = 5;
inline constexpr uint32_t D3DBLEND_INVSRCALPHA = 6;

enum DxTextureStageState : uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
  D3DTSS_MIPFILTER = 18,
};

inline constexpr uint32_t D3DTOP_DISABLE = 1;
inline constexpr uint32_t D3DTOP_SELECTARG1 = 2;
inline constexpr uint32_t D3DTOP_SELECTARG2 = 3;
// Multiplies the two arguments, so 0.5 and 0.5 give 0.25, while the SELECTARG operations pass one
// argument through unchanged.
inline constexpr uint32_t D3DTOP_MODULATE = 4;

inline constexpr uint32_t D3DTA_DIFFUSE = 0x0;
inline constexpr uint32_t D3DTA_CURRENT = 0x1;
inline constexpr uint32_t D3DTA_TEXTURE = 0x2;
inline constexpr uint32_t D3DTA_TFACTOR = 0x3;
inline constexpr uint32_t D3DTA_SPECULAR = 0x4;
// Separates the source in the low four bits from the modifiers above them: 0x12 & 0xF is 2,
// D3DTA_TEXTURE, and the remaining 0x10 is D3DTA_COMPLEMENT.
inline constexpr uint32_t D3DTA_SELECTMASK = 0xF;
inline constexpr uint32_t D3DTA_COMPLEMENT = 0x10;
inline constexpr uint32_t D3DTA_ALPHAREPLICATE = 0x20;

// For a coordinate of 1.25, wrapping samples at 0.25, mirroring at 0.75 and clamping at 1.
inline constexpr uint32_t D3DTADDRESS_WRAP = 1;
inline constexpr uint32_t D3DTADDRESS_MIRROR = 2;
inline constexpr uint32_t D3DTADDRESS_CLAMP = 3;
inline constexpr uint32_t D3DTFG_POINT = 1;
inline constexpr uint32_t D3DTFG_LINEAR = 2;
inline constexpr uint32_t D3DTFN_POINT = 1;
inline constexpr uint32_t D3DTFN_LINEAR = 2;
// The mip filter has its own numbering: 2 means linear for the MAG and MIN filters but point here,
// so the families must not be mixed.
inline constexpr uint32_t D3DTFP_NONE = 1;
inline constexpr uint32_t D3DTFP_POINT = 2;
inline constexpr uint32_t D3DTFP_LINEAR = 3;

inline constexpr uint32_t D3DCLEAR_TARGET = 0x1;
inline constexpr uint32_t D3DCLEAR_ZBUFFER = 0x2;

// [SECTION] Vertices and primitives

inline constexpr uint32_t D3DPT_POINTLIST = 1;
inline constexpr uint32_t D3DPT_LINELIST = 2;
inline constexpr uint32_t D3DPT_LINESTRIP = 3;
inline constexpr uint32_t D3DPT_TRIANGLELIST = 4;
// A strip or fan adds one triangle per vertex after the first two: 6 vertices make 4 triangles,
// but only 2 as a list.
inline constexpr uint32_t D3DPT_TRIANGLESTRIP = 5;
inline constexpr uint32_t D3DPT_TRIANGLEFAN = 6;

// Every vertex of the three formats is 32 bytes.
inline constexpr uint32_t D3DFVF_VERTEX = 0x112;    // x y z, normal, u v: lit
inline constexpr uint32_t D3DFVF_LVERTEX = 0x1E2;   // x y z, reserved, diffuse, specular, u v
// The parts add up to the common size: 16 bytes of position and 1/w, 4 each for the two colours,
// and 8 for u v, 32 in all.
inline constexpr uint32_t D3DFVF_TLVERTEX = 0x1C4;  // screen x y z, 1/w, diffuse, specular, u v
inline constexpr uint32_t kDxVertexSize = 32;

// [SECTION] Texture library

enum class DxTextureFormat : uint32_t {
  kUnknown = 0,
  // Names list channels from the highest bits down, so in little-endian memory this format's bytes
  // run blue, green, red.
  kR8G8B8,
  kA8R8G8B8,
  // The top 8 bits carry no channel: DxPackPixel leaves them 0, and unpacking ignores them and
  // reports alpha 255.
  kX8R8G8B8,
  kR5G6B5,
  kX1R5G5B5,
  kA1R5G5B5,
  kA4R4G4B4,
};

inline constexpr uint32_t D3DX_TEXTURE_NOMIPMAP = 0x100;
// As the pitch of DxLoadSurfaceFromMemory, this means packed rows: the requested rectangle's width
// times the source pixel size, with no padding.
inline constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFF;
inline constexpr uint32_t D3DX_FT_POINT = 0x1;
inline constexpr uint32_t D3DX_FT_LINEAR = 0x2;

// [SECTION] Window calls

enum class DxMessageBoxIcon { kNone, kWarning, kError };
