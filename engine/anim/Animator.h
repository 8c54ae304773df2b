#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace eng {

// A state player: each state is a clip by the state's name; Play(state) switches to it.
class Animator : public ComponentOf<Animator> {
 public:
  std::vector<AnimationClip> states;
  // The state entered at enable; empty means none.
  std::string defaultState;

  void Reflect(FieldVisitor& v) override {
    v("defaultState", defaultState)("state", state_)("stateTime", time_);
  }

  void AddState(AnimationClip c) { states.push_back(std::move(c)); }
  // Enters the state from its start; an unknown state changes nothing and logs a line.
  bool Play(const std::string& state);
  const std::string& currentState() const { return state_; }
  float stateTime() const { return time_; }

  void OnEnable() override;
  void LateTick() override;

 private:
  std::string state_;
  float time_ = 0.0f;
};

}  // namespace eng
