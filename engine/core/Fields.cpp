/*
 * Converts reflected fields to and from JSON by switching on the field's kind. Plain values are
 * reached by casting the untyped pointer, while enums, references and lists go through the ops
 * table, and lists recurse into both functions per element. Reading is stricter than writing: a
 * value of the wrong JSON type is refused with false, and object references, component references
 * and rotations can be written out but not read back.
 */
#include "engine/core/Fields.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace eng {
namespace {

template <class V>
nlohmann::json VecToJson(const V& v, int n) {
  nlohmann::json a = nlohmann::json::array();
  for (int i = 0; i < n; ++i)
    a.push_back(v[i]);
  return a;
}

// The length must match exactly, so a two-part vector refuses an array of three numbers.
template <class V>
bool VecFromJson(V& v, int n, const nlohmann::json& j) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
  // All elements are checked before the first is stored, so a refused array leaves v unchanged.
  for (int i = 0; i < n; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) return false;
  }
  for (int i = 0; i < n; ++i)
    v[i] = j[static_cast<size_t>(i)].get<float>();
  return true;
}

}  // namespace

nlohmann::json FieldToJson(FieldRef ref) {
  // The kind is the only record of the type behind p, so each cast must match it exactly.
  switch (ref.kind()) {
    case FieldKind::Int:
      return *static_cast<int*>(ref.p);
    case FieldKind::Float: {
      const float f = *static_cast<float*>(ref.p);
      // JSON has no literal for infinities or NaN, so they are written as strings.
      if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
      if (std::isnan(f)) return "NaN";
      return f;
    }
    case FieldKind::Double:
      return *static_cast<double*>(ref.p);
    case FieldKind::Bool:
      return *static_cast<bool*>(ref.p);
    case FieldKind::String:
      return *static_cast<std::string*>(ref.p);
    case FieldKind::Vec2:
      return VecToJson(*static_cast<glm::vec2*>(ref.p), 2);
    case FieldKind::Vec3:
      return VecToJson(*static_cast<glm::vec3*>(ref.p), 3);
    case FieldKind::Vec4:
      return VecToJson(*static_cast<glm::vec4*>(ref.p), 4);
    case FieldKind::Quat: {
      const glm::quat& q = *static_cast<glm::quat*>(ref.p);
      // The order is x, y, z, w, spelled out so that it does not depend on how glm stores or
      // constructs a quaternion.
      return nlohmann::json::array({q.x, q.y, q.z, q.w});
    }
    case FieldKind::Enum:
      return ref.ops->getEnum(ref.p);
    case FieldKind::Object: {
      SceneObject* o = ref.ops->getObject(ref.p);
      return o ? nlohmann::json(o->Path()) : nlohmann::json(nullptr);
    }
    case FieldKind::Component: {
      Component* c = ref.ops->getComponent(ref.p);
      if (!c) return nullptr;
      // An object at path "A/B" with a component type T gives "A/B:T"; a null reference gives JSON
      // null.
      return c->object().Path() + ":" + c->TypeName();
    }
    case FieldKind::List: {
      nlohmann::json a = nlohmann::json::array();
      for (size_t i = 0; i < ref.ops->size(ref.p); ++i)
        a.push_back(FieldToJson(ref.ops->at(ref.p, i)));
      return a;
    }
  }
  return nullptr;
}

bool FieldFromJson(FieldRef ref, const nlohmann::json& j) {
  switch (ref.kind()) {
    case FieldKind::Int:
      // A number with a decimal point is refused even when whole: 3 passes, 3.0 does not. Float
      // and double fields accept both.
      if (!j.is_number_integer()) return false;
      *static_cast<int*>(ref.p) = j.get<int>();
      return true;
    case FieldKind::Float:
      if (!j.is_number()) return false;
      *static_cast<float*>(ref.p) = j.get<float>();
      return true;
    case FieldKind::Double:
      if (!j.is_number()) return false;
      *static_cast<double*>(ref.p) = j.get<double>();
      return true;
    case FieldKind::Bool:
      if (!j.is_boolean()) return false;
      *static_cast<bool*>(ref.p) = j.get<bool>();
      return true;
    case FieldKind::String:
      if (!j.is_string()) return false;
      *static_cast<std::string*>(ref.p) = j.get<std::string>();
      return true;
    case FieldKind::Vec2:
      return VecFromJson(*static_cast<glm::vec2*>(ref.p), 2, j);
    case FieldKind::Vec3:
      return VecFromJson(*static_cast<glm::vec3*>(ref.p), 3, j);
    case FieldKind::Vec4:
      return VecFromJson(*static_cast<glm::vec4*>(ref.p), 4, j);
    case FieldKind::Enum:
      if (!j.is_number_integer()) return false;
      ref.ops->setEnum(ref.p, j.get<int>());
      return true;
    case FieldKind::List: {
      if (!j.is_array()) return false;
      const size_t old = ref.ops->size(ref.p);
      // The list takes the JSON's length first, so that each element has a place to be read into.
      ref.ops->resize(ref.p, j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        if (!FieldFromJson(ref.ops->at(ref.p, i), j[i])) {
          // Only the length is put back; elements read before the bad one keep their new values.
          ref.ops->resize(ref.p, old);
          return false;
        }
      }
      return true;
    }
    default:
      return false;  // references and rotations are set by the scene, not by value
  }
}

}  // namespace eng
