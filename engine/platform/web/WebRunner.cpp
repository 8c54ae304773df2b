#include "engine/platform/web/WebRunner.h"

#include <emscripten/emscripten.h>

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebEvents.h"
#include "engine/render/Renderer.h"
#include "engine/runner/Runner.h"
#include "engine/store/PrefStore.h"

namespace eng {

WebRunner::WebRunner(World& world, WebCanvas& canvas, Renderer& renderer, WebEvents& events)
    : world_(world), canvas_(canvas), renderer_(renderer), events_(events) {
  events_.onHidden = [this] { Hide(); };
}

void WebRunner::Start() {
  // 0 frames a second: the browser's animation frames set the pace.
  emscripten_set_main_loop_arg([](void* self) { static_cast<WebRunner*>(self)->Frame(); }, this, 0,
                               false);
}

void WebRunner::Frame() {
  hidden_ = false;
  if (events_.TakeResize()) canvas_.Fit();
  events_.Pump(canvas_.windowSize(), canvas_.drawableSize());
  if (events_.TakeFocusLoss()) world_.time().paused = true;
  renderer_.SetTargetSize(canvas_.drawableSize());
  world_.Frame(clock_.Tick());
  // The frame's writes go to the browser's storage together, as the desktop's go to the file.
  CommitFrame(world_);
  if (++frames_ == 1) firstFrameMs_ = emscripten_get_now();
}

void WebRunner::Hide() {
  if (hidden_) return;
  hidden_ = true;
  world_.time().paused = true;
  for (Component* c : world_.FindObjectsOfType<Component>()) {
    // One hook that fails must not keep the others from saving.
    try {
      c->OnQuit();
    } catch (const std::exception& e) {
      Log::Write(std::string("quit hook of ") + c->TypeName() + " failed: " + e.what());
    }
  }
  // A hidden page may be closed without another frame to commit what the hooks wrote.
  world_.store().Sync();
  Log::Write("page hidden: paused and saved");
}

}  // namespace eng
