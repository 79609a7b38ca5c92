/*
 * Turns mesh files into vertices and indices and shares the models through the asset manager.
 * TModel::Get looks the name up first and, on a miss, builds a model whose Init calls
 * ReadMeshFile; the model is registered only after that load succeeds. ReadMeshFile returns a mesh
 * only once the whole body is read and its indices checked, so Restore can swap in a fresh mesh or
 * keep the old one, never a partial one.
 */
#include "engine/render/model.h"

#include <cstring>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/file.h"
#include "engine/foundation/trace_log.h"

namespace {

constexpr size_t kModelHeaderBytes = 8;
constexpr size_t kVertexBytes = 8 * 2;
constexpr size_t kTriangleBytes = 3 * 2;

uint16_t Unsigned16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// The cast brings back the sign before scaling: bytes 18 FC give 0xFC18, which is -1000 and so
// -1.0.
float Stored(const uint8_t* at) { return static_cast<int16_t>(Unsigned16(at)) / 1000.0f; }

}  // namespace

// The address of kId is the class's identity; its value is not used.
const void* TModel::ClassId() {
  static const char kId = 0;
  return &kId;
}

std::unique_ptr<TMesh> ReadMeshFile(const TString& file_name) {
  if (file_name.Find(".mesh") < 0) return nullptr;
  std::unique_ptr<TFile> file(FileOpen(file_name, kFileReadBinary));
  if (!file) {
    TraceLog("TModel::Init: Failed to load %s", file_name.CStr());
    return nullptr;
  }
  // The header gives the size: read exactly that much, and a file that
  // cannot supply it is short.
  uint8_t header[kModelHeaderBytes];
  if (file->Read(header, kModelHeaderBytes) != kModelHeaderBytes || std::memcmp(header, "TRIS", 4) != 0) return nullptr;
  const size_t vertex_count = Unsigned16(header + 4);
  const size_t triangle_count = Unsigned16(header + 6);
  // Both counts are 16-bit, so the body is at most 65535 * 22 = 1441770 bytes; 3 vertices and 1
  // triangle take 54.
  std::string body(vertex_count * kVertexBytes + triangle_count * kTriangleBytes, '\0');
  if (file->Read(body.data(), body.size()) != body.size()) return nullptr;

  auto mesh = std::make_unique<TMesh>();
  const uint8_t* at = reinterpret_cast<const uint8_t*>(body.data());
  mesh->vertices.resize(vertex_count);
  for (TMeshVertex& vertex : mesh->vertices) {
    for (float* value : {&vertex.position[0], &vertex.position[1], &vertex.position[2], &vertex.normal[0],
                         &vertex.normal[1], &vertex.normal[2], &vertex.uv[0], &vertex.uv[1]}) {
      *value = Stored(at);
      at += 2;
    }
  }
  mesh->indices.resize(triangle_count * 3);
  for (uint16_t& index : mesh->indices) {
    index = Unsigned16(at);
    at += 2;
    // Every index in a returned mesh names an existing vertex; with no vertices even index 0 is
    // refused.
    if (index >= vertex_count) return nullptr;
  }
  mesh->file_name = file_name;
  return mesh;
}

bool TModel::Init(const TString& file_name) {
  mesh_ = ReadMeshFile(file_name);
  return mesh_ != nullptr;
}

void TModel::Restore() {
  if (!mesh_) return;
  if (std::unique_ptr<TMesh> fresh = ReadMeshFile(mesh_->file_name)) mesh_ = std::move(fresh);
}

std::shared_ptr<TModel> TModel::Get(const TString& file_name) {
  TAssetManager* assets = TAssetManager::Instance();
  // Keys are file names, which a compiled script can share: only a model is
  // taken for a model.
  if (assets) {
    std::shared_ptr<TAsset> cached = assets->Find(file_name);
    if (cached && cached->IsKindOf(ClassId())) return std::static_pointer_cast<TModel>(cached);
  }
  auto model = std::make_shared<TModel>();
  if (!model->Init(file_name)) return nullptr;
  if (assets) assets->Add(file_name, model);
  return model;
}
