/*
 * Draws one frame of a world: the 3D scene goes into an off-screen target, post-processing puts
 * that on the screen, and labels, interface and overlay are laid over it in a single pass at the
 * end. Init needs a current OpenGL context and must succeed before Render draws. Each Render sets
 * up the shared view first, because gathering culls and places items through it. The view, the
 * target size and the warm-up counter are the state that the steps hand to one another.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/fx/Light.h"
#include "engine/fx/PostProcess.h"
#include "engine/fx/RenderSettings.h"
#include "engine/render/GlApi.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Interface.h"

namespace eng {
namespace {

// Projections give depth 0..1 at the near..far planes; OpenGL clips z in -w..w.
glm::mat4 ToGlClip(const glm::mat4& projection) {
  // Row 2 of the product becomes 2z - w: the near plane's z = 0 lands on -w, z = w/2 on 0 and the
  // far plane's z = w stays on w.
  glm::mat4 remap(1.0f);
  remap[2][2] = 2.0f;
  remap[3][2] = -1.0f;
  return remap * projection;
}

const glm::vec3 kBars{0.05f, 0.05f, 0.07f};

}  // namespace

Renderer::Renderer(ShaderTarget target)
    : sky_(target), meshes_(target), particles_(target), post_(target), ui_(target) {}

Renderer::~Renderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool Renderer::Init(const std::string& fontPath) {
  return Init(MakeFont(fontPath));
}

FontAtlas Renderer::MakeFont(const std::string& fontPath) {
  return FontAtlas::Make(fontPath, FontAtlas::FindSpriteDir());
}

bool Renderer::Init(FontAtlas font) {
  // The core profile refuses a draw with no vertex array bound, so passes that fetch no
  // attributes, such as the full-screen triangles, bind this empty one.
  GL_CHECK(glGenVertexArrays(1, &emptyVao_));
  meshes_.Init();
  particles_.Init();
  ui_.Init(std::move(font));
  // This result alone decides whether Render draws; after a false one it just zeroes the
  // statistics and returns.
  ready_ = ui_.Build();
  GlErrors::Check("renderer set-up");
  if (!ready_) Log::Write("the renderer could not build its shaders; nothing is drawn");
  return ready_;
}

void Renderer::SetUpView(World& world) {
  FrameView& v = view_;
  const ScreenRect port = Screen::Viewport(glm::vec2(target_));
  v.origin = glm::ivec2(port.min);
  // At least one pixel each way, so the aspect ratio below never divides by zero.
  v.size = glm::max(glm::ivec2(port.size), glm::ivec2(1));
  if (auto* settings = world.GetSystem<RenderSettings>()) {
    Material& sky = settings->sky();
    v.skyTop = sky.GetColor("_Color1");
    v.skyBottom = sky.GetColor("_Color2");
  }
  // Points into a component of the world, so it is looked up afresh each frame rather than kept
  // past that component's life.
  depthOfField_ = nullptr;
  Camera* camera = Camera::Main(world);
  haveCamera_ = camera && camera->isActiveAndEnabled();
  // The matrices keep their earlier values here, but origin, size and sky are already set, which
  // is all the gradient needs.
  if (!haveCamera_) return;
  const float aspect = static_cast<float>(v.size.x) / static_cast<float>(v.size.y);
  v.view = camera->ViewMatrix();
  v.projection = ToGlClip(camera->ProjectionMatrix(aspect));
  v.viewProjection = v.projection * v.view;
  v.cameraPosition = camera->transform().position();
  v.nearPlane = camera->nearClipPlane;
  v.farPlane = camera->farClipPlane;
  if (const auto* post = camera->object().GetComponent<PostProcess>();
      post && post->isActiveAndEnabled()) {
    depthOfField_ = &post->depthOfField();
  }
}

void Renderer::Collect(World& world) {
  meshes_.Begin(view_.viewProjection);
  particles_.Begin();
  bool lit = false;
  // Reset each frame, so a light that was removed or disabled does not linger.
  view_.lightDirection = glm::normalize(glm::vec3(0.3f, -0.85f, 0.45f));
  view_.lightColor = glm::vec3(1.0f);
  for (const auto& o : world.objects()) {
    if (o->isTemplate() || o->destroyed() || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      if (!c->enabled() || c->destroyed()) continue;
      if (const auto* r = ComponentCast<MeshRenderer>(c.get())) {
        meshes_.Add(*r);
      } else if (const auto* p = ComponentCast<ParticleSystem>(c.get())) {
        particles_.Add(*p);
      } else if (const auto* g = ComponentCast<Graphic>(c.get())) {
        labels_.Add(*c, *g, view_);
      } else if (const auto* l = ComponentCast<Light>(c.get());
                 l && !lit && l->kind == LightKind::Directional) {
        // The first active directional light in object order wins. Intensity scales without a
        // clamp: colour (1, 0.5, 0) at intensity 2 gives (2, 1, 0).
        lit = true;
        view_.lightDirection = glm::normalize(o->transform().forward());
        view_.lightColor = glm::vec3(l->color) * l->intensity;
      }
    }
  }
}

bool Renderer::CoversScreen(const Interface& ui) {
  const glm::vec2 screen = ui.screenSize();
  for (const Interface::Element& e : ui.Elements()) {
    const auto* image = dynamic_cast<const Image*>(e.component);
    // A sprite may have see-through parts, so only a plain image with full alpha counts.
    if (!e.rect || !image || !image->sprite.empty() || e.graphic->color.a < 1.0f) continue;
    // Lower left, upper left, upper right, lower right: upright when the sides share axes.
    const auto c = e.rect->ScreenCorners();
    const bool upright =
        c[0].x == c[1].x && c[2].x == c[3].x && c[0].y == c[3].y && c[1].y == c[2].y;
    // One image must cover everything alone; two halves side by side do not count. On a 1080 x
    // 1920 screen, corners (0, 0) and (1080, 1920) pass, but a right edge at 1079 fails.
    if (upright && c[0].x <= 0.0f && c[0].y <= 0.0f && c[2].x >= screen.x && c[2].y >= screen.y) {
      return true;
    }
  }
  return false;
}

// While an opaque image hides the scene, each frame runs one pass more than the last, spreading
// the passes' first use over several frames. The first uncovered frame jumps to the full count,
// and the counter does not fall again.
int Renderer::PassesToDraw(const Interface* ui) {
  if (warmPasses_ >= kScenePasses || !ui || !CoversScreen(*ui)) {
    warmPasses_ = kScenePasses;
    return kScenePasses;
  }
  return ++warmPasses_;
}

void Renderer::Render(World& world) {
  stats_ = {};
  if (!ready_) return;
  SetUpView(world);
  // Labels are gathered with the meshes; a frame without a camera or a target draws none.
  labels_.Begin();
  ui_.Begin(target_);
  int calls = 0;
  if (haveCamera_) Collect(world);
  // With nothing 3D to draw the sky is the interface's first quad: no edges to smooth, nothing
  // to blur, and only the interface's program to build for a start-up frame.
  const bool anything3d = meshes_.itemCount() > 0 || particles_.particleCount() > 0;
  const Interface* ui = world.GetSystem<Interface>();
  // Resize is reached only when there is something 3D to show; if it fails, the frame falls back
  // to the plain sky gradient below.
  if (haveCamera_ && anything3d && scene_.Resize(view_.size, true)) {
    const int passes = PassesToDraw(ui);
    scene_.Bind();
    GL_CHECK(glClearColor(0, 0, 0, 1));
    GL_CHECK(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    calls += sky_.Draw(view_, emptyVao_);
    if (passes > 1) calls += meshes_.Draw(view_);
    if (passes > 2) calls += particles_.Draw(view_);
    stats_.meshes = meshes_.itemCount();
    stats_.particles = particles_.particleCount();
    // Must come before the post pass, which takes the framebuffer bound on entry as its
    // destination.
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    GL_CHECK(glViewport(0, 0, target_.x, target_.y));
    if (view_.size != target_) {
      // The bars beside the viewport.
      GL_CHECK(glClearColor(kBars.r, kBars.g, kBars.b, 1));
      // A clear ignores the viewport, so this fills the whole screen and the picture then covers
      // its own part.
      GL_CHECK(glClear(GL_COLOR_BUFFER_BIT));
    }
    if (passes > 3) {
      GL_CHECK(glViewport(view_.origin.x, view_.origin.y, view_.size.x, view_.size.y));
      calls += post_.Draw(scene_, view_, passes > 4 ? depthOfField_ : nullptr, emptyVao_);
      stats_.depthOfField = passes > 4 && depthOfField_ && depthOfField_->enabled;
      GL_CHECK(glViewport(0, 0, target_.x, target_.y));
    } else {
      ui_.Gradient({glm::vec2(view_.origin), glm::vec2(view_.size)}, view_.skyTop, view_.skyBottom);
    }
  } else {
    GL_CHECK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    GL_CHECK(glViewport(0, 0, target_.x, target_.y));
    const glm::vec2 origin(view_.origin), size(view_.size);
    if (view_.size != target_)
      ui_.Rect({glm::vec2(0.0f), glm::vec2(target_)}, glm::vec4(kBars, 1.0f));
    ui_.Gradient({origin, size}, view_.skyTop, view_.skyBottom);
  }

  // Order sets the layering: labels above the scene, the interface over them, the overlay last.
  labels_.Emit(ui_, view_);
  stats_.worldLabels = labels_.count();
  if (ui) ui_.AddInterface(*ui);
  if (overlay) overlay(ui_);
  stats_.interfaceQuads = ui_.quadCount();
  calls += ui_.Draw();
  stats_.drawCalls = calls;
  GlErrors::Check("frame");
}

void Renderer::ReadPixels(std::vector<uint8_t>& rgba) const {
  const size_t row = static_cast<size_t>(target_.x) * 4;
  rgba.resize(row * static_cast<size_t>(target_.y));
  // A double-buffered window reads from its back buffer by default, which is undefined after a
  // swap, so read before swapping.
  GL_CHECK(glBindFramebuffer(GL_READ_FRAMEBUFFER, 0));
  // Rows must be packed tightly to match the stride above; an alignment of 8 would pad a 3-pixel
  // row from 12 bytes to 16.
  GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
  GL_CHECK(glReadPixels(0, 0, target_.x, target_.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
  // The screen is opaque whatever alpha the blending left behind.
  for (size_t i = 3; i < rgba.size(); i += 4)
    rgba[i] = 255;
  // OpenGL's rows run from the bottom; images run from the top.
  for (size_t y = 0; y < static_cast<size_t>(target_.y) / 2; ++y) {
    uint8_t* a = &rgba[y * row];
    uint8_t* b = &rgba[(static_cast<size_t>(target_.y) - 1 - y) * row];
    // With an odd height the middle row stays put: of 5 rows, 0 and 4 swap, then 1 and 3.
    std::swap_ranges(a, a + row, b);
  }
}

}  // namespace eng
