#pragma once

#include <functional>
#include <string>

#include "engine/input/Recording.h"
#include "engine/runner/Driver.h"
#include "engine/runner/Options.h"

namespace game {

// Plays a recording back frame for frame: before each frame the input that came before it,
// then the frame at its recorded time. The runner reads the frame time from `clock` at each
// frame, so setting it there gives every frame its own.
class ReplayDriver final : public eng::Driver {
 public:
  ReplayDriver(const eng::Recording& recording, eng::Options& clock,
               std::function<void(const std::string& action)> onAction)
      : recording_(recording), clock_(clock), onAction_(std::move(onAction)) {}

  int Drive(eng::World& world, const std::function<void(long)>& advance, float dt) override;

 private:
  void Apply(eng::World& world, eng::Input& input, const eng::RecordedEvent& e);

  const eng::Recording& recording_;
  eng::Options& clock_;
  std::function<void(const std::string&)> onAction_;
};

}  // namespace game
