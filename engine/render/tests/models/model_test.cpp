// Meshes: the stored values, the checks on size and indices, the cache and
// the restore after a display rebuild.
#include "engine/render/model.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/foundation/asset_manager.h"
#include "engine/render/tests/render_test_support.h"
#include "engine/script/script_code.h"
#include "tools/assetgen/le_bytes.h"

namespace {

class ModelTest : public RenderTest {
 protected:
  // A mesh file on disk, so that it can change and vanish under a model.
  std::string DiskMesh(const std::string& bytes) {
    const std::string path = folder_.Path() + "/disk.mesh";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    RegisterVirtualFile("disk.mesh", path.c_str());
    return path;
  }

  TAssetManager assets_;
};

TEST_F(ModelTest, StoredValuesAreThousandths) {
  std::unique_ptr<TMesh> mesh = ReadMeshFile("fixtures/mesh_reader/triangle.mesh");
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->GetVertexCount(), 3);
  ASSERT_EQ(mesh->GetIndexCount(), 3);
  EXPECT_EQ(mesh->vertices[0].position[0], 1.0f);
  EXPECT_EQ(mesh->vertices[0].normal[2], 1.0f);
  EXPECT_EQ(mesh->vertices[2].uv[1], 1.0f);
  EXPECT_EQ(mesh->indices, (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_STREQ(mesh->file_name.CStr(), "fixtures/mesh_reader/triangle.mesh");

  mesh = ReadMeshFile("fixtures/mesh_reader/extremes.mesh");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertices[0].position[0], -32.768f);
  EXPECT_EQ(mesh->vertices[0].position[1], 32.767f);
  EXPECT_EQ(mesh->vertices[2].position[1], -0.001f);
  EXPECT_EQ(ReadMeshFile("fixtures/mesh_reader/cube.mesh")->GetIndexCount(), 36);
}

TEST_F(ModelTest, MalformedFilesAreRefused) {
  const std::string good = FixtureBytes("mesh_reader/triangle.mesh");
  // Every file shorter than 8 + 16V + 6T bytes is refused.
  for (size_t length = 0; length < good.size(); ++length) {
    AddMemoryFile("cut" + std::to_string(length) + ".mesh", good.substr(0, length));
    EXPECT_EQ(ReadMeshFile(("cut" + std::to_string(length) + ".mesh").c_str()), nullptr) << length;
  }
  AddMemoryFile("longer.mesh", good + "extra");
  EXPECT_NE(ReadMeshFile("longer.mesh"), nullptr);

  std::string out_of_range = good;
  out_of_range[out_of_range.size() - 2] = 3;  // the last index names a fourth vertex
  AddMemoryFile("index.mesh", out_of_range);
  std::string magic = good;
  magic[0] = 'X';
  AddMemoryFile("magic.mesh", magic);
  AddMemoryFile("huge.mesh", fixture::LeBytes().Raw("TRIS").U16(65535).U16(65535).bytes);
  Alias("triangle.bin", "mesh_reader/triangle.mesh");
  for (const char* name : {"index.mesh", "magic.mesh", "huge.mesh", "triangle.bin"})
    EXPECT_EQ(ReadMeshFile(name), nullptr) << name;
  EXPECT_EQ(LogText(), "");  // silent failures

  EXPECT_EQ(ReadMeshFile("missing.mesh"), nullptr);
  EXPECT_TRUE(LogContains("TModel::Init: Failed to load missing.mesh")) << LogText();
}

TEST_F(ModelTest, GetCachesLiveModelsOnly) {
  std::shared_ptr<TModel> model = TModel::Get("fixtures/mesh_reader/triangle.mesh");
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->GetClassName(), "TModel");
  EXPECT_TRUE(model->IsKindOf(TModel::ClassId()));
  EXPECT_TRUE(model->IsKindOf(TAsset::ClassId()));
  EXPECT_EQ(TModel::Get("fixtures/mesh_reader/triangle.mesh"), model);
  std::weak_ptr<TModel> watch = model;
  model.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(TModel::Get("fixtures/mesh_reader/missing.mesh"), nullptr);

  // Another class's asset under a mesh's file name is not taken for a model.
  Alias("script.mesh", "mesh_reader/triangle.mesh");
  auto code = std::make_shared<TScriptCode>("x", 1);
  assets_.Add("script.mesh", code);
  model = TModel::Get("script.mesh");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetMesh()->GetVertexCount(), 3);
}

TEST_F(ModelTest, RestoreRereadsTheFileAndKeepsTheMeshWhenThatFails) {
  const std::string triangle = FixtureBytes("mesh_reader/triangle.mesh");
  const std::string path = DiskMesh(triangle);
  std::shared_ptr<TModel> model = TModel::Get("disk.mesh");
  ASSERT_NE(model, nullptr);

  DiskMesh(FixtureBytes("mesh_reader/cube.mesh"));
  assets_.RestoreAll();
  EXPECT_EQ(model->GetMesh()->GetVertexCount(), 8);

  std::filesystem::remove(path);
  assets_.ReleaseAll();  // keeps the mesh: it is not a device resource
  assets_.RestoreAll();
  EXPECT_TRUE(LogContains("TModel::Init: Failed to load disk.mesh")) << LogText();
  ASSERT_NE(model->GetMesh(), nullptr);
  EXPECT_EQ(model->GetMesh()->GetVertexCount(), 8);

  TModel empty;
  empty.Restore();  // without a mesh, nothing to reload
  EXPECT_EQ(empty.GetMesh(), nullptr);
}

}  // namespace
