// The context's cursor on the fake display: the system colour cursor, the
// drawn fallback (into the back buffer at each present, onto the front
// buffer between presents), hot spots across a restore, the lock's 5 ms
// give-up.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "engine/platform/dx_pixel_format.h"
#include "engine/render/tests/display_test_support.h"

namespace {

constexpr uint32_t kMagenta = 0xFFFF00FF;
constexpr uint32_t kRed = 0xFFFF0000;
// An opaque cursor pixel over anything: (255 x 255) / 256 per channel.
constexpr uint32_t kDrawnRed = 0xFFFE0000;

class CursorTest : public OpenDisplayTest {
 public:
  void SetUp() override {
    OpenDisplayTest::SetUp();
    Paint(host.dx.back_buffer().get(), 0xFF000080);
  }

 protected:
  TDXContext& Context() { return *Data().context; }
  // A 4 x 4 magenta image with red at (1, 1) and (2, 2).
  // Images come from "files", so that a restore loads them again.
  std::shared_ptr<TTexture> KeyedImage() {
    TestImage image{4, 4, std::vector<uint32_t>(16, kMagenta)};
    image.pixels[5] = image.pixels[10] = kRed;
    host.AddImage("keyed.png", image);
    auto t = host.MakeTexture(0);
    EXPECT_TRUE(DxData(t)->Load("keyed.png", ""));
    return t;
  }
  std::shared_ptr<TTexture> AlphaImage(uint32_t side) {
    host.AddImage("alpha.png", TestImage{side, side, std::vector<uint32_t>(side * side, 0x80FFFFFF)});
    auto t = host.MakeTexture(kTextureAlpha);
    EXPECT_TRUE(DxData(t)->Load("alpha.png", ""));
    return t;
  }
  static void Paint(IDxSurface* s, uint32_t argb) {
    DxSurfaceDesc d;
    s->GetSurfaceDesc(&d);
    DxBltFx fx;
    fx.fill_color = DxPackPixel(d.format, argb);
    s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  }
  static uint32_t At(const std::shared_ptr<FakeDxSurface>& s, int x, int y) {
    return DxUnpackPixel(s->Format(), DxReadPixel(s->Row(static_cast<uint32_t>(y)) + x * s->BytesPerPixel(),
                                                  s->BytesPerPixel()));
  }
  void MoveTo(int x, int y) {
    host.dx.window.cursor_x = x;
    host.dx.window.cursor_y = y;
  }
};

TEST_F(CursorTest, TheImageBecomesASystemColourCursor) {
  MoveTo(100, 100);
  ASSERT_TRUE(Handler()->SetCursorImage(KeyedImage(), 1, 1, false));
  const auto& cursor = host.dx.window.cursor;
  ASSERT_EQ(4, cursor.width);
  EXPECT_EQ(1, cursor.hot_x);
  EXPECT_EQ(0x00FF00FFu, cursor.pixels[0]);  // the key is transparent
  EXPECT_EQ(kRed, cursor.pixels[5]);
  EXPECT_TRUE(host.dx.window.system_cursor_shown);
  EXPECT_TRUE(Context().system_cursor_in_use());
  // Presents leave the picture alone; a refresh only reads the position.
  Renderer()->BeginDraw(false);
  Renderer()->EndDraw(true);
  EXPECT_EQ(0xFF000080u, At(host.dx.primary(), 100, 100));
  MoveTo(300, 200);
  EXPECT_EQ((TPoint{300, 200}), Handler()->UpdateMouse(-1, -1));
  EXPECT_EQ(0xFF000080u, At(host.dx.primary(), 300, 200));
  // Hiding hides the pointer.
  Handler()->ShowCursor(false);
  EXPECT_FALSE(host.dx.window.system_cursor_shown);
  Handler()->ShowCursor(true);
  EXPECT_TRUE(host.dx.window.system_cursor_shown);
}

TEST_F(CursorTest, WithoutASystemCursorThePresentDrawsIt) {
  host.dx.window.can_make_cursor = false;
  MoveTo(100, 100);
  ASSERT_TRUE(Handler()->SetCursorImage(KeyedImage(), 1, 1, false));
  EXPECT_FALSE(host.dx.window.system_cursor_shown);
  EXPECT_EQ(2u, Context().keyed_runs().size());
  Renderer()->BeginDraw(false);
  Renderer()->EndDraw(true);
  auto front = host.dx.primary();
  auto back = host.dx.back_buffer();
  EXPECT_EQ(kDrawnRed, At(front, 100, 100));
  EXPECT_EQ(kDrawnRed, At(front, 101, 101));
  EXPECT_EQ(0xFF000080u, At(front, 99, 99));    // the key's place shows the picture
  EXPECT_EQ(0xFF000080u, At(back, 100, 100));   // the back buffer never keeps the cursor
  EXPECT_TRUE(Context().cursor_drawn());

  // Between presents the refresh moves it on the front buffer.
  clock_.Advance(20);
  MoveTo(200, 150);
  EXPECT_EQ((TPoint{200, 150}), Handler()->UpdateMouse(-1, -1));
  EXPECT_EQ(0xFF000080u, At(front, 100, 100));
  EXPECT_EQ(kDrawnRed, At(front, 200, 150));
  // Too soon after the last draw: nothing.
  MoveTo(300, 150);
  Handler()->UpdateMouse(-1, -1);
  EXPECT_EQ(kDrawnRed, At(front, 200, 150));
  // An overlapping move leaves no trail.
  clock_.Advance(20);
  MoveTo(201, 151);
  Handler()->UpdateMouse(-1, -1);
  EXPECT_EQ(0xFF000080u, At(front, 200, 150));
  EXPECT_EQ(kDrawnRed, At(front, 201, 151));
  EXPECT_EQ(kDrawnRed, At(front, 202, 152));
  // Erasing puts the picture back and asks for a redraw.
  const int before = host.invalidations;
  Handler()->EraseMouse();
  EXPECT_EQ(0xFF000080u, At(front, 201, 151));
  EXPECT_GT(host.invalidations, before);
}

// The normal cursor is colour-keyed, but a picture with an alpha channel
// (an arrow over a soft shadow) keeps it: its clear pixels must not turn into
// a black square around the arrow.
TEST_F(CursorTest, ANormalCursorWithAnAlphaChannelKeepsItsClearPixels) {
  constexpr uint32_t kClear = 0x00000000;
  constexpr uint32_t kShadow = 0x80000000;
  TestImage image{4, 4, std::vector<uint32_t>(16, kClear)};
  image.pixels[5] = kRed;
  image.pixels[10] = kShadow;
  host.AddImage("soft.png", image);
  auto texture = host.MakeTexture(kTextureAlpha);
  ASSERT_TRUE(DxData(texture)->Load("soft.png", ""));
  ASSERT_TRUE(DxData(texture)->HasFlag(kTextureAlpha));

  MoveTo(100, 100);
  ASSERT_TRUE(Handler()->SetCursorImage(texture, 1, 1, false));
  const auto& cursor = host.dx.window.cursor;
  ASSERT_EQ(16u, cursor.pixels.size());
  EXPECT_EQ(0u, cursor.pixels[0] >> 24);
  EXPECT_EQ(kRed, cursor.pixels[5]);
  EXPECT_EQ(kShadow, cursor.pixels[10]);

  // Drawn by the display, the clear pixels show the picture and the shadow
  // darkens it by half.
  Handler()->SetCursorImage(nullptr, 0, 0, false);
  host.dx.window.can_make_cursor = false;
  ASSERT_TRUE(Handler()->SetCursorImage(texture, 1, 1, false));
  Renderer()->BeginDraw(false);
  Renderer()->EndDraw(true);
  auto front = host.dx.primary();
  EXPECT_EQ(0xFF000080u, At(front, 99, 99));
  EXPECT_EQ(kDrawnRed, At(front, 100, 100));
  EXPECT_EQ(0xFF00003Fu, At(front, 101, 101));  // 0x80 x 127 / 256
}

TEST_F(CursorTest, ACursorLeavingTheDesktopIsNotDrawnBetweenPresents) {
  host.dx.window.can_make_cursor = false;
  host.dx.window.client = DxRect{480, 0, 1280, 600};  // the window's right edge is the desktop's
  Handler()->UpdateDisplayRect();
  MoveTo(480 + 700, 300);
  ASSERT_TRUE(Handler()->SetCursorImage(KeyedImage(), 1, 1, false));
  Renderer()->BeginDraw(false);
  Renderer()->EndDraw(true);
  // The fake's front buffer covers the desktop, as a primary surface does.
  ASSERT_EQ(kDrawnRed, At(host.dx.primary(), 480 + 700, 300));
  // The refresh draws where the pointer was last read, then reads it anew:
  // the first one after the move draws the cursor at the edge, the next one
  // finds it crossing the desktop's edge and asks for a redraw instead.
  clock_.Advance(20);
  MoveTo(480 + 799, 300);
  Handler()->UpdateMouse(-1, -1);
  EXPECT_EQ(kDrawnRed, At(host.dx.primary(), 480 + 799, 300));
  clock_.Advance(20);
  const int before = host.invalidations;
  MoveTo(480 + 798, 301);
  Handler()->UpdateMouse(-1, -1);
  EXPECT_GT(host.invalidations, before);
  EXPECT_EQ(kDrawnRed, At(host.dx.primary(), 480 + 799, 300));
  EXPECT_NE(kDrawnRed, At(host.dx.primary(), 480 + 798, 301));
}

TEST_F(CursorTest, ActiveXAlphaImagesBecomeThirtyTwoPixelCursors) {
  SetConfig("activex", "1");
  // A larger image is copied only as far as the 32 x 32 cursor reaches.
  ASSERT_TRUE(Handler()->SetCursorImage(AlphaImage(64), 3, 4, true));
  const auto& cursor = host.dx.window.cursor;
  EXPECT_EQ(32, cursor.width);
  EXPECT_EQ(32, cursor.height);
  EXPECT_EQ(3, cursor.hot_x);
  EXPECT_EQ(0x80FFFFFFu, cursor.pixels[32 * 32 - 1]);
  EXPECT_TRUE(Context().system_cursor_in_use());
}

TEST_F(CursorTest, EachImageKeepsItsHotSpotAcrossARestore) {
  host.dx.window.can_make_cursor = false;
  auto keyed = KeyedImage();
  auto alpha = AlphaImage(8);
  ASSERT_TRUE(Handler()->SetCursorImage(keyed, 1, 2, false));
  EXPECT_EQ((TPoint{-1, -2}), Context().hot_spot_offset());
  ASSERT_TRUE(Handler()->SetCursorImage(alpha, 5, 6, true));
  EXPECT_TRUE(Context().alpha_image_active());
  EXPECT_EQ((TPoint{-5, -6}), Context().hot_spot_offset());
  EXPECT_EQ((TPoint{8, 8}), Context().cursor_size());
  // A display rebuild runs the restore task.
  Handler()->SetDisplay(800, 600, false, true, false, false);
  EXPECT_EQ((TPoint{-5, -6}), Context().hot_spot_offset());
  EXPECT_EQ((TPoint{8, 8}), Context().cursor_size());
  EXPECT_FALSE(Context().alpha_runs().empty());
  // Turning the alpha image off brings the keyed one back with its own.
  ASSERT_TRUE(Handler()->SetCursorImage(nullptr, 0, 0, true));
  EXPECT_FALSE(Context().alpha_image_active());
  ASSERT_TRUE(Handler()->SetCursorImage(keyed, 1, 2, false));
  EXPECT_EQ((TPoint{-1, -2}), Context().hot_spot_offset());
  EXPECT_EQ((TPoint{4, 4}), Context().cursor_size());
}

TEST_F(CursorTest, ASecondRestoreOfTheImageIsOnlyTraced) {
  host.dx.window.can_make_cursor = false;
  MoveTo(100, 100);
  ASSERT_TRUE(Handler()->SetCursorImage(KeyedImage(), 1, 1, false));
  Renderer()->BeginDraw(false);
  Renderer()->EndDraw(true);  // the position is known from here
  int nested = 0;
  host.on_invalidate = [&] {
    if (nested++ == 0) Context().RestoreMouseImage();
  };
  Context().RestoreMouseImage();
  EXPECT_TRUE(Traced("Second concurrent call to RestoreMouseImage"));
  host.on_invalidate = nullptr;
}

TEST_F(CursorTest, TheRefreshGivesUpAfterFiveMillisecondsWhileTheLockIsHeld) {
  host.dx.window.can_make_cursor = false;
  MoveTo(100, 100);
  ASSERT_TRUE(Handler()->SetCursorImage(KeyedImage(), 1, 1, false));
  Renderer()->BeginDraw(false);
  Renderer()->EndDraw(true);
  clock_.Advance(20);
  MoveTo(300, 300);

  std::mutex m;
  std::condition_variable cv;
  bool locked = false;
  bool release = false;
  std::thread holder([&] {
    std::lock_guard<std::recursive_timed_mutex> hold(Context().CursorMutex());
    std::unique_lock<std::mutex> l(m);
    locked = true;
    cv.notify_all();
    cv.wait(l, [&] { return release; });
  });
  {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return locked; });
  }
  // The holder keeps the lock until this call has returned: it can only
  // return by giving up.
  const TPoint used = Handler()->UpdateMouse(-1, -1);
  {
    std::lock_guard<std::mutex> l(m);
    release = true;
  }
  cv.notify_all();
  holder.join();
  EXPECT_EQ(kDrawnRed, At(host.dx.primary(), 100, 100));  // not moved
  EXPECT_NE((TPoint{300, 300}), used);
  // Once free, the same refresh draws.
  Handler()->UpdateMouse(-1, -1);
  EXPECT_EQ(kDrawnRed, At(host.dx.primary(), 300, 300));
}

TEST_F(CursorTest, MousePositionMapsThroughTheShownPicture) {
  Handler()->SetDisplay(800, 600, true, false, false, false);  // full screen over 1280 x 1024
  ASSERT_TRUE(Handler()->IsFullscreen());
  // The fake shows the back buffer over the whole client area.
  MoveTo(640, 512);
  EXPECT_EQ((TPoint{400, 300}), Handler()->GetMousePosition());
  MoveTo(0, 1023);
  EXPECT_EQ((TPoint{0, 599}), Handler()->GetMousePosition());
  // A window system without a window manager leaves the full-screen window
  // where and as large as it was: positions follow the window, not the
  // desktop.
  host.dx.window.client = DxRect{400, 332, 880, 692};
  MoveTo(640, 512);
  EXPECT_EQ((TPoint{400, 300}), Handler()->GetMousePosition());
  MoveTo(400, 332);
  EXPECT_EQ((TPoint{0, 0}), Handler()->GetMousePosition());
}

}  // namespace
