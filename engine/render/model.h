#pragma once
// TModel: the engine's triangle-mesh asset, read from a ".mesh" file and
// cached in the asset manager under its file name. It draws nothing.
//
// ".mesh" (little-endian): "TRIS", vertex count V and triangle count T
// (unsigned 16-bit each), V vertices of 8 signed 16-bit values (position
// x, y, z, normal x, y, z, u, v; each the float value times 1000), then T
// triangles of 3 unsigned 16-bit vertex indices. A file shorter than that,
// or an index of no vertex, is refused.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/asset.h"
#include "engine/foundation/tstring.h"

struct TMeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct TMesh {
  std::vector<TMeshVertex> vertices;
  std::vector<uint16_t> indices;  // three per triangle
  TString file_name;              // the path the mesh was loaded from

  int GetVertexCount() const { return static_cast<int>(vertices.size()); }
  int GetIndexCount() const { return static_cast<int>(indices.size()); }
};

class TModel : public TAsset {
 public:
  static const void* ClassId();
  const char* GetClassName() const override { return "TModel"; }
  bool IsKindOf(const void* class_id) const override { return class_id == ClassId() || TAsset::IsKindOf(class_id); }
  // The mesh lives in ordinary memory: Release keeps it. Restore reads the
  // file again and keeps the mesh it has when that fails.
  void Restore() override;

  // The live model registered under the file name, or a new one loaded from
  // it and registered; empty when the file cannot be loaded.
  static std::shared_ptr<TModel> Get(const TString& file_name);

  // Loads the mesh, replacing the current one; false (and no mesh) when the
  // name lacks ".mesh" or the file is missing (traced) or malformed.
  bool Init(const TString& file_name);

  // Null before a successful load.
  const TMesh* GetMesh() const { return mesh_.get(); }

 private:
  std::unique_ptr<TMesh> mesh_;
};

// Reads a ".mesh" file; null when it is missing (traced) or malformed, or
// the name lacks ".mesh".
std::unique_ptr<TMesh> ReadMeshFile(const TString& file_name);
