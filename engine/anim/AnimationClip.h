#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class SceneObject;

// What a curve drives on its target object.
enum class AnimProperty {
  LocalPosition,     // xyz
  LocalEulerAngles,  // xyz, degrees
  LocalScale,        // xyz
  AnchoredPosition,  // xy of the RectTransform
  SizeDelta          // xy of the RectTransform
};

struct Keyframe {
  float time = 0.0f;
  glm::vec3 value{0.0f};
};

// One animated property of the clip's object or of a child found by relative path ("" is the
// object itself). Keys are sorted by time; values between keys are linear.
struct AnimCurve {
  std::string path;
  AnimProperty property = AnimProperty::LocalPosition;
  std::vector<Keyframe> keys;

  glm::vec3 Evaluate(float t) const;
};

struct AnimationClip {
  std::string name;
  bool loop = false;
  std::vector<AnimCurve> curves;

  // The time of the last key of any curve.
  float length() const;
  // Writes every curve's value at time t onto `root` and its children; a curve whose child is
  // missing or lacks a RectTransform is skipped.
  void Sample(SceneObject& root, float t) const;
};

}  // namespace eng
