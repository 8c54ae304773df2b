/*
 * Draws the scene's meshes as instanced batches from one shared vertex and index buffer. Init
 * fills the buffers and textures once; then each frame runs Begin, Add for each renderer, and
 * Draw. Begin derives the clip planes that Add culls against, and Add copies what it needs into
 * items_. Draw sorts items_, packs instances_ in the same order, uploads it and issues one call
 * per run of equal items. Entry i of items_ and block i of instances_ describe the same object, so
 * items_ must keep its order from packing until the last run is drawn.
 */
#include "engine/render/MeshPass.h"

#include <algorithm>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/render/GlApi.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextureUpload.h"

namespace eng {
namespace {

// Six vec4 attributes at locations 3 to 8, so 6 * 4 = 24. A change here must be matched in
// SortAndPack's copies, in both attribute loops and in the shader.
constexpr int kFloatsPerInstance = 24;  // model (16), colour (4), uv scale and offset (4)
constexpr int kStripeSize = 64;

// Both textures sample alike (the blob's rim is clear, so repeating it shows nothing), so the
// driver builds one program variant for either.
unsigned MakeTexture(const std::vector<uint8_t>& rgba) {
  unsigned id = 0;
  GL_CHECK(glGenTextures(1, &id));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, id));
  UploadMipmapped({kStripeSize, kStripeSize}, 4, rgba.data());
  SetSampling(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT);
  return id;
}

// The striped texture every "_MainTex" draws with: light and darker bands along v.
std::vector<uint8_t> StripesImage() {
  std::vector<uint8_t> stripes(kStripeSize * kStripeSize * 4);
  for (int y = 0; y < kStripeSize; ++y) {
    // Bands are 64 / 4 = 16 rows high: row 5 gives 0, light, and row 20 gives 1, dark. Four bands
    // make two whole light and dark pairs, so the pattern repeats without a seam.
    const uint8_t v = ((y / (kStripeSize / 4)) % 2) ? 150 : 255;
    for (int x = 0; x < kStripeSize; ++x) {
      uint8_t* p = &stripes[static_cast<size_t>((y * kStripeSize + x) * 4)];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
  return stripes;
}

// The blob: white, its alpha falling smoothly from the middle to nothing at the rim, for soft
// shadows and glows on a plane.
std::vector<uint8_t> BlobImage() {
  // Filling with 255 makes every texel white, so only alpha is written below and filtering at the
  // rim cannot darken the colour.
  std::vector<uint8_t> blob(kStripeSize * kStripeSize * 4, 255);
  for (int y = 0; y < kStripeSize; ++y) {
    for (int x = 0; x < kStripeSize; ++x) {
      // Adding 0.5 samples the texel's centre, which keeps the blob symmetric: x = 0 maps to about
      // -0.984 and x = 63 to 0.984. Corners lie further than 1 from the middle, and the clamp
      // below holds them at 0.
      const glm::vec2 d = (glm::vec2(x, y) + 0.5f) / (kStripeSize * 0.5f) - 1.0f;
      const float a = glm::clamp(1.0f - glm::length(d), 0.0f, 1.0f);
      // Smoothstep, flat at both ends so neither the middle nor the rim shows an edge: a = 0.5
      // gives 127, a = 0.25 gives 39.
      blob[static_cast<size_t>((y * kStripeSize + x) * 4 + 3)] =
          static_cast<uint8_t>(255.0f * a * a * (3.0f - 2.0f * a));
    }
  }
  return blob;
}

}  // namespace

// Needs the context that made these objects to be current. GL ignores the name 0, so the buffers
// need no test when Init never ran.
MeshPass::~MeshPass() {
  const unsigned buffers[] = {vertexBuffer_, indexBuffer_, instanceBuffer_};
  glDeleteBuffers(3, buffers);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (stripes_) glDeleteTextures(1, &stripes_);
  if (blob_) glDeleteTextures(1, &blob_);
}

MeshPass::MeshPass(ShaderTarget target) : program_(shaders::kMesh, target) {}

// Needs a current context, and is meant to run once: a second call would overwrite the names that
// the destructor deletes.
void MeshPass::Init() {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  PackMeshes(vertices, indices);
  UploadMeshes(vertices, indices);
  stripes_ = MakeTexture(StripesImage());
  blob_ = MakeTexture(BlobImage());
  items_.reserve(1024);
}

void MeshPass::PackMeshes(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices) {
  for (int k = 0; k < kMeshKindCount; ++k) {
    const PrimitiveMesh m = PrimitiveMesh::Build(static_cast<MeshKind>(k));
    // Noted before the inserts below, while the list sizes are still this mesh's starting offsets.
    // If the first mesh had 24 vertices and 36 indices, the second would start at index 36 with
    // base vertex 24. Indices stay relative to their own mesh, and the base vertex shifts them at
    // draw time.
    ranges_[static_cast<size_t>(k)] = {static_cast<int>(indices.size()),
                                       static_cast<int>(m.indices.size()),
                                       static_cast<int>(vertices.size())};
    vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
    indices.insert(indices.end(), m.indices.begin(), m.indices.end());
  }
}

void MeshPass::UploadMeshes(const std::vector<MeshVertex>& vertices,
                            const std::vector<uint32_t>& indices) {
  GL_CHECK(glGenVertexArrays(1, &vao_));
  GL_CHECK(glBindVertexArray(vao_));
  GL_CHECK(glGenBuffers(1, &vertexBuffer_));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
  GL_CHECK(glBufferData(GL_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                        vertices.data(), GL_STATIC_DRAW));
  GL_CHECK(glGenBuffers(1, &indexBuffer_));
  // The index buffer binding is stored in the vertex array, so this must happen while vao_ is
  // bound; Draw then gets it back by binding vao_ alone.
  GL_CHECK(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_));
  GL_CHECK(glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                        static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                        GL_STATIC_DRAW));
  DescribeVertices();
  GL_CHECK(glGenBuffers(1, &instanceBuffer_));
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_));
  // Each run points these at its part of the buffer as it draws.
  for (GLuint a = 3; a <= 8; ++a) {
    GL_CHECK(glEnableVertexAttribArray(a));
    // A divisor of 1 steps the attribute once per instance instead of once per vertex.
    GL_CHECK(glVertexAttribDivisor(a, 1));
  }
  GL_CHECK(glBindVertexArray(0));
}

// Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, hence the bind
// first. The browser branch of DrawRun repeats these three pointers with an offset, so a change to
// the vertex layout belongs in both.
void MeshPass::DescribeVertices() {
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  GL_CHECK(glEnableVertexAttribArray(0));
  GL_CHECK(glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(MeshVertex, position))));
  GL_CHECK(glEnableVertexAttribArray(1));
  GL_CHECK(glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(MeshVertex, normal))));
  GL_CHECK(glEnableVertexAttribArray(2));
  GL_CHECK(glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<void*>(offsetof(MeshVertex, uv))));
}

void MeshPass::Begin(const glm::mat4& m) {
  items_.clear();
  // Rows of the view-projection combine into the clip planes (-w <= x, y, z <= w).
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]),
      r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A point is inside when its dot product with each plane is not negative. With an identity
  // matrix the first plane is (1, 0, 0, 1), that is x + 1 >= 0, so x = -3 gives -2 and lies
  // outside.
  planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (glm::vec4& p : planes_) {
    // Dividing by the normal's length turns the plane test into a distance in world units, which
    // Add can compare with a radius.
    const float n = glm::length(glm::vec3(p));
    if (n > 0.0f) p /= n;
  }
}

void MeshPass::Add(const MeshRenderer& r) {
  const int kind = static_cast<int>(r.mesh);
  if (kind < 0 || kind >= kMeshKindCount) return;  // a value no mesh stands for
  Item item;
  item.mesh = static_cast<uint8_t>(kind);
  item.model = r.transform().localToWorld();
  // Every unit mesh fits a sphere of radius sqrt(3)/2 around its origin.
  const glm::vec3 centre(item.model[3]);
  // The longest column is the largest axis scale, and 0.87 is sqrt(3)/2 rounded up. A scale of (1,
  // 2, 1) gives a radius of 1.74.
  const float radius = 0.87f * std::max({glm::length(glm::vec3(item.model[0])),
                                         glm::length(glm::vec3(item.model[1])),
                                         glm::length(glm::vec3(item.model[2]))});
  for (const glm::vec4& p : planes_) {
    // Dropped only when the whole sphere is behind one plane: with radius 1.74, a centre 2 units
    // outside goes and one 1 unit outside stays. A sphere near a corner of the view may pass
    // unseen, which costs a draw but loses nothing.
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return;
  }
  // Negative for an odd number of mirrored axes: (-1, 1, 1) turns the winding, (-1, -1, 1) does
  // not.
  item.mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
  if (const Material* m = r.sharedMaterial().get()) {
    // A material with no main colour draws white, as an untinted material does.
    item.color = m->HasColor("_Color") ? m->color() : glm::vec4(1.0f);
    const auto& textures = m->textures();
    if (auto it = textures.find("_MainTex"); it != textures.end()) {
      // Any texture name other than the blob's draws the stripes. Without a "_MainTex" entry the
      // item stays kNone with an unchanged uv.
      item.texture = it->second.texture == kBlobTexture ? kBlob : kStripes;
      item.uvTransform = {it->second.scale, it->second.offset};
    }
  } else {
    item.color = {0.8f, 0.8f, 0.8f, 1.0f};
  }
  item.transparent = item.color.a < 0.999f;
  if (item.color.a <= 0.0f) return;
  items_.push_back(item);
}

// Draws items [begin, end), reading mesh and texture from the first alone, so the whole run must
// agree on them. Expects vao_ and the instance buffer to be bound, as UploadInstances leaves it.
int MeshPass::DrawRun(size_t begin, size_t end) {
  const Item& first = items_[begin];
  const Range& range = ranges_[first.mesh];
  const auto stride = static_cast<GLsizei>(kFloatsPerInstance * sizeof(float));
  // Byte offset of the run: begin = 10 gives 10 * 24 * 4 = 960, and its colours, at location 7,
  // start at 960 + 64 = 1024.
  const size_t base = begin * kFloatsPerInstance * sizeof(float);
  // Instance attributes point at this run's part of the buffer (no base instance in 3.3).
  for (GLuint a = 0; a < 6; ++a) {
    GL_CHECK(glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<void*>(base + a * 4 * sizeof(float))));
  }
  program_.Set(shaders::kMeshTextured, first.texture != kNone ? 1 : 0);
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, first.texture == kBlob ? blob_ : stripes_));
  const auto indices =
      reinterpret_cast<void*>(static_cast<size_t>(range.firstIndex) * sizeof(uint32_t));
#ifdef __EMSCRIPTEN__
  // WebGL2 has no base vertex: the vertex attributes start at the mesh's first vertex instead.
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_));
  const auto vertexStride = static_cast<GLsizei>(sizeof(MeshVertex));
  const size_t firstVertex = static_cast<size_t>(range.baseVertex) * sizeof(MeshVertex);
  GL_CHECK(
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vertexStride,
                            reinterpret_cast<void*>(firstVertex + offsetof(MeshVertex, position))));
  GL_CHECK(
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vertexStride,
                            reinterpret_cast<void*>(firstVertex + offsetof(MeshVertex, normal))));
  GL_CHECK(glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, vertexStride,
                                 reinterpret_cast<void*>(firstVertex + offsetof(MeshVertex, uv))));
  // The next run's attribute loop captures whatever is bound here; without this it would read
  // instance data from the vertex buffer.
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_));
  GL_CHECK(glDrawElementsInstanced(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT, indices,
                                   static_cast<GLsizei>(end - begin)));
#else
  GL_CHECK(glDrawElementsInstancedBaseVertex(GL_TRIANGLES, range.indexCount, GL_UNSIGNED_INT,
                                             indices, static_cast<GLsizei>(end - begin),
                                             range.baseVertex));
#endif
  return 1;
}

void MeshPass::SortAndPack(const glm::vec3& cameraPosition) {
  for (Item& item : items_) {
    const glm::vec3 d = glm::vec3(item.model[3]) - cameraPosition;
    // Squared distance sorts the same as distance and saves the root.
    item.depth = glm::dot(d, d);
  }
  // Opaque first, grouped by texture and mesh; then transparent far to near.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent) return a.depth > b.depth;
    // These keys are the ones DrawRuns splits on, so equal opaque items end up side by side and
    // share a call.
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return a.mesh < b.mesh;
  });
  instances_.resize(items_.size() * kFloatsPerInstance);
  for (size_t i = 0; i < items_.size(); ++i) {
    float* p = &instances_[i * kFloatsPerInstance];
    std::memcpy(p, &items_[i].model[0][0], 16 * sizeof(float));
    std::memcpy(p + 16, &items_[i].color[0], 4 * sizeof(float));
    std::memcpy(p + 20, &items_[i].uvTransform[0], 4 * sizeof(float));
  }
}

int MeshPass::Draw(const FrameView& view) {
  if (items_.empty() || !program_.Use()) return 0;
  SortAndPack(view.cameraPosition);
  GL_CHECK(glBindVertexArray(vao_));
  UploadInstances();
  SetViewAndLight(view);
  const int calls = DrawRuns();
  ResetState();
  return calls;
}

void MeshPass::UploadInstances() {
  GL_CHECK(glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_));
  const size_t bytes = instances_.size() * sizeof(float);
  if (bytes > instanceCapacity_) {
    // Growing at least twofold keeps reallocations rare: from 9600 bytes (100 items), a need for
    // 11520 (120 items) allocates 19200.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    GL_CHECK(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                          GL_STREAM_DRAW));
  }
  GL_CHECK(glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data()));
}

void MeshPass::SetViewAndLight(const FrameView& view) {
  program_.Set(shaders::kMeshViewProjection, view.viewProjection);
  program_.Set(shaders::kMeshLightDir, view.lightDirection);
  program_.Set(shaders::kMeshLightColor, view.lightColor);
  program_.Set(shaders::kMeshSkyTop, view.skyTop);
  program_.Set(shaders::kMeshSkyBottom, view.skyBottom);
  program_.Set(shaders::kMeshTexture, 0);
  GL_CHECK(glActiveTexture(GL_TEXTURE0));
  GL_CHECK(glBindTexture(GL_TEXTURE_2D, stripes_));
  GL_CHECK(glEnable(GL_DEPTH_TEST));
  GL_CHECK(glDepthFunc(GL_LESS));
  GL_CHECK(glEnable(GL_CULL_FACE));
}

int MeshPass::DrawRuns() {
  int calls = 0;
  size_t begin = 0;
  // Runs one past the last item to close the final run; the size test comes first in the
  // condition, so items_[i] is not read there. Meshes A, A, B draw as [0, 2) and [2, 3).
  for (size_t i = 1; i <= items_.size(); ++i) {
    const bool split = i == items_.size() || items_[i].mesh != items_[begin].mesh ||
                       items_[i].texture != items_[begin].texture ||
                       items_[i].transparent != items_[begin].transparent ||
                       items_[i].mirrored != items_[begin].mirrored;
    if (!split) continue;
    const bool transparent = items_[begin].transparent;
    // Unmirrored meshes count clockwise triangles as front faces; a mirrored model reverses them,
    // and culling would otherwise remove the visible side.
    GL_CHECK(glFrontFace(items_[begin].mirrored ? GL_CCW : GL_CW));
    // Transparent items are still tested against opaque depth, but do not write it, so they cannot
    // hide one another.
    GL_CHECK(glDepthMask(transparent ? GL_FALSE : GL_TRUE));
    if (transparent) {
      GL_CHECK(glEnable(GL_BLEND));
      GL_CHECK(glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA));
    } else {
      GL_CHECK(glDisable(GL_BLEND));
    }
    calls += DrawRun(begin, i);
    begin = i;
  }
  return calls;
}

// What the other passes expect to find.
void MeshPass::ResetState() {
  GL_CHECK(glDisable(GL_CULL_FACE));
  GL_CHECK(glFrontFace(GL_CCW));
  GL_CHECK(glDisable(GL_BLEND));
  // Clearing the depth buffer obeys this mask too, so leaving it off after a transparent run would
  // stop a later clear from working.
  GL_CHECK(glDepthMask(GL_TRUE));
  GL_CHECK(glBindVertexArray(0));
}

}  // namespace eng
