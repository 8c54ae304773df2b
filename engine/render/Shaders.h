#pragma once

#include <span>

#include "engine/render/ShaderSource.h"

namespace eng {

// Every program the renderer draws with, each written once. The uniform enums give the place
// of each name in the program's list.
namespace shaders {

enum SkyUniform : size_t { kSkyTop, kSkyBottom };
extern const ShaderSource kSky;

enum MeshUniform : size_t {
  kMeshViewProjection,
  kMeshLightDir,
  kMeshLightColor,
  kMeshSkyTop,
  kMeshSkyBottom,
  kMeshTextured,
  kMeshTexture
};
extern const ShaderSource kMesh;

enum ParticleUniform : size_t { kParticleView, kParticleProjection };
extern const ShaderSource kParticles;

enum CopyUniform : size_t { kCopyColor, kCopyTexel };
extern const ShaderSource kCopy;

// The depth of field in three steps: the scene at half size with each pixel's blur radius,
// a blur along one axis run twice (across, then down), and the sharp scene mixed with the
// blurred one by each full-size pixel's own radius.
enum LensUniform : size_t { kLensColor, kLensDepth, kLensPlanes, kLensFocus, kLensScale, kLensMax };
extern const ShaderSource kDofPrepare;
enum BlurUniform : size_t { kBlurSource, kBlurStep, kBlurMax };
extern const ShaderSource kDofBlur;
// The lens uniforms, then the blurred half-size picture.
constexpr size_t kComposeBlur = kLensMax + 1;
extern const ShaderSource kDofCompose;

enum InterfaceUniform : size_t { kInterfaceScreen, kInterfaceAtlas };
extern const ShaderSource kInterface;

// All of them, for checks that every program builds on a target.
std::span<const ShaderSource* const> All();

}  // namespace shaders
}  // namespace eng
