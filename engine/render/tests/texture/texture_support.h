#pragma once
// Shared by the texture tests: the display tests' fake display with an
// asset manager and the generated fixtures under "fixtures/", and the quads
// the fake device was given.
#include <cmath>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/render/tests/display_test_support.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_data.h"

class TextureTest : public OpenDisplayTest {
 public:
  void SetUp() override {
    OpenDisplayTest::SetUp();
    ScanFolder(KESTRANE_FIXTURES_DIR, "fixtures/");
  }

  // Makes a virtual name open a generated fixture ("png_decoder/rgb8.png").
  static void Alias(const std::string& name, const std::string& fixture) {
    RegisterVirtualFile(name.c_str(), (std::string(KESTRANE_FIXTURES_DIR) + "/" + fixture).c_str());
  }
  FakeDxDevice& Device() { return *host.dx.device(); }
  // Opens a frame with 2D drawing.
  void Begin2d() {
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    ASSERT_TRUE(Renderer()->Begin2d());
  }
  size_t DrawCount() { return Device().draws.size(); }
  // The vertices of the last draw.
  std::vector<TVertex> LastQuad() {
    if (Device().draws.empty()) return {};
    const FakeDraw& d = Device().draws.back();
    const auto* v = reinterpret_cast<const TVertex*>(d.vertices.data());
    return std::vector<TVertex>(v, v + d.vertex_count);
  }
  // Compares the last draw's positions and texture coordinates, corner by
  // corner, with (x, y, u, v) rows.
  void ExpectQuad(const float (&rows)[4][4]) {
    std::vector<TVertex> q = LastQuad();
    ASSERT_EQ(4u, q.size());
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(rows[k][0], q[k].x, 1e-3);
      EXPECT_NEAR(rows[k][1], q[k].y, 1e-3);
      EXPECT_NEAR(rows[k][2], q[k].u, 1e-5);
      EXPECT_NEAR(rows[k][3], q[k].v, 1e-5);
    }
  }

  TAssetManager assets;
};
