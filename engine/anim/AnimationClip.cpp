/*
 * Turns a clip's curves into poses. Sample walks the curves, finds each target below the root by
 * path, evaluates the keys at the given time and writes the value through the transform or
 * RectTransform. Nothing is remembered between calls, so the caller owns the time and any looping.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// The child at a relative path "A/B", compared piece by piece so sampling never allocates.
SceneObject* FindByPath(SceneObject& root, std::string_view path) {
  SceneObject* at = &root;
  while (at && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    SceneObject* next = nullptr;
    // The first child with a matching name wins, so later siblings of the same name are never
    // reached.
    for (Transform* child : at->transform().children()) {
      if (child->object().name() == head) {
        next = &child->object();
        break;
      }
    }
    at = next;
    // "A/B" leaves "B" for the next round. Without a slash the rest becomes empty, which ends the
    // walk.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

}  // namespace

glm::vec3 AnimCurve::Evaluate(float t) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The two returns above leave t strictly between the first and last key times, so with sorted
  // keys both next and next - 1 exist. Of several keys at exactly t, the last becomes a.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const Keyframe& k) { return time < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  // Keys at 0 and 2 with t = 0.5 give a weight of 0.25.
  return span > 0.0f ? glm::mix(a.value, b.value, (t - a.time) / span) : b.value;
}

float AnimationClip::length() const {
  float len = 0.0f;
  for (const AnimCurve& c : curves) {
    if (!c.keys.empty()) len = std::max(len, c.keys.back().time);
  }
  return len;
}

void AnimationClip::Sample(SceneObject& root, float t) const {
  for (const AnimCurve& c : curves) {
    SceneObject* target = FindByPath(root, c.path);
    // A curve without keys must be skipped here, since Evaluate would return zero and overwrite
    // the target's value.
    if (!target || c.keys.empty()) continue;
    const glm::vec3 v = c.Evaluate(t);
    Transform& tr = target->transform();
    switch (c.property) {
      case AnimProperty::LocalPosition:
        tr.SetLocalPosition(v);
        break;
      case AnimProperty::LocalEulerAngles:
        tr.SetLocalEulerAngles(v);
        break;
      case AnimProperty::LocalScale:
        tr.SetLocalScale(v);
        break;
      case AnimProperty::AnchoredPosition:
        if (auto* r = target->GetComponent<RectTransform>()) r->SetAnchoredPosition(glm::vec2(v));
        break;
      case AnimProperty::SizeDelta:
        if (auto* r = target->GetComponent<RectTransform>()) r->sizeDelta = glm::vec2(v);
        break;
    }
  }
}

}  // namespace eng
