#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/fx/MeshRenderer.h"
#include "engine/render/FrameView.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

struct MeshVertex;

// The scene's mesh renderers, lit by one directional light and the sky's colours. Items are
// gathered each frame into kept buffers, sorted by mesh and texture, and drawn as instanced
// batches: one draw call per run of equal mesh and texture, the material colour and texture
// offset travelling with each instance. An item whose bounding sphere lies outside the view is
// not drawn. Transparent colours (alpha below 1) draw after, far
// to near, without writing depth.
class MeshPass {
 public:
  // The "_MainTex" texture name that draws the soft round blob instead of the stripes.
  static constexpr const char* kBlobTexture = "blob";

  explicit MeshPass(ShaderTarget target = kDesktopShaders);
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  void Init();
  // Starts a frame seen through `viewProjection`: items wholly outside it are left out.
  void Begin(const glm::mat4& viewProjection);
  void Add(const MeshRenderer& renderer);
  // Returns the draw calls made.
  int Draw(const FrameView& view);
  int itemCount() const { return static_cast<int>(items_.size()); }

 private:
  enum Texture : uint8_t { kNone, kStripes, kBlob };
  struct Item {
    uint8_t mesh = 0;
    Texture texture = kNone;
    bool transparent = false;
    bool mirrored = false;  // a negative scale turns the winding
    float depth = 0.0f;     // squared distance to the camera, for transparent items
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};  // scale, offset
  };
  struct Range {
    int firstIndex = 0;
    int indexCount = 0;
    int baseVertex = 0;
  };
  // Every unit mesh into one vertex and one index list, noting where each lies.
  void PackMeshes(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices);
  // The vertex array: the meshes' buffers and the instance attributes.
  void UploadMeshes(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices);
  void DescribeVertices();

  // Opaque runs of equal mesh and texture first, then transparent far to near; the instance
  // data in that order.
  void SortAndPack(const glm::vec3& cameraPosition);
  void UploadInstances();
  void SetViewAndLight(const FrameView& view);
  // One draw call per run of equal mesh, texture, transparency and winding.
  int DrawRuns();
  int DrawRun(size_t begin, size_t end);
  void ResetState();

  // The view's six planes (x, y, z the inward normal, w the offset), for the culling test.
  std::array<glm::vec4, 6> planes_{};
  ShaderProgram program_;
  unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, instanceBuffer_ = 0, stripes_ = 0,
           blob_ = 0;
  size_t instanceCapacity_ = 0;
  std::array<Range, kMeshKindCount> ranges_{};
  std::vector<Item> items_;
  std::vector<float> instances_;
};

}  // namespace eng
