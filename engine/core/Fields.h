/*
 * Lets code read and write a component's fields at run time without knowing their C++ types. A
 * component passes each name and field to a FieldVisitor, whose call operator picks FieldOpsFor<T>
 * at compile time and hands the virtual Visit a FieldRef: the field's address plus a table of
 * operations. kind() then tells whether the address points at a plain value or must be used
 * through the table's functions. A list hands out a FieldRef per element, so lists of references
 * or of lists work by the same route.
 */
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Checked.h"
#include "engine/core/Ptr.h"

namespace eng {

class Component;
class SceneObject;

enum class FieldKind {
  Int,
  Float,
  Double,
  Bool,
  String,
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Enum,
  Object,
  Component,
  List
};

struct FieldRef;

// Type-erased operations on one field type; one static table per C++ type.
struct FieldOps {
  // Decides which pointers below are set: enum, object, component and list tables fill their own
  // group, and plain kinds leave them all null, so check it before calling one.
  FieldKind kind;
  int (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int) = nullptr;
  SceneObject* (*getObject)(const void*) = nullptr;
  bool (*setObject)(void*, SceneObject*) = nullptr;
  Component* (*getComponent)(const void*) = nullptr;
  bool (*setComponent)(void*, Component*) = nullptr;
  size_t (*size)(const void*) = nullptr;
  FieldRef (*at)(void*, size_t) = nullptr;
  void (*resize)(void*, size_t) = nullptr;
};

// A reference to one reflected field of a component.
struct FieldRef {
  const FieldOps* ops = nullptr;
  // Not owned: it points at the live field or list element, so it goes stale when the owner is
  // destroyed or a vector holding the element reallocates.
  void* p = nullptr;
  FieldKind kind() const { return ops->kind; }
};

// Declared but not defined, so visiting a field of an unsupported type fails to compile.
template <class T>
struct FieldOpsFor;

#define ENG_PLAIN_FIELD(Type, Kind)               \
  template <>                                     \
  struct FieldOpsFor<Type> {                      \
    static const FieldOps* Get() {                \
      static const FieldOps ops{FieldKind::Kind}; \
      return &ops;                                \
    }                                             \
  };
ENG_PLAIN_FIELD(int, Int)
ENG_PLAIN_FIELD(float, Float)
ENG_PLAIN_FIELD(double, Double)
ENG_PLAIN_FIELD(bool, Bool)
ENG_PLAIN_FIELD(std::string, String)
ENG_PLAIN_FIELD(glm::vec2, Vec2)
ENG_PLAIN_FIELD(glm::vec3, Vec3)
ENG_PLAIN_FIELD(glm::vec4, Vec4)
ENG_PLAIN_FIELD(glm::quat, Quat)
#undef ENG_PLAIN_FIELD

template <class E>
requires std::is_enum_v<E>
struct FieldOpsFor<E> {
  static const FieldOps* Get() {
    static const FieldOps ops = [] {
      FieldOps o{FieldKind::Enum};
      o.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
      o.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
      return o;
    }();
    return &ops;
  }
};

template <class T>
struct FieldOpsFor<Ptr<T>> {
  static const FieldOps* Get() {
    static const FieldOps ops = [] {
      // Chosen at compile time: a target type that does not derive from SceneObject is treated as
      // a component.
      if constexpr (std::is_base_of_v<SceneObject, T>) {
        FieldOps o{FieldKind::Object};
        o.getObject = [](const void* p) -> SceneObject* {
          return static_cast<const Ptr<T>*>(p)->get();
        };
        o.setObject = [](void* p, SceneObject* v) {
          *static_cast<Ptr<T>*>(p) = Ptr<T>(v);
          return true;
        };
        return o;
      } else {
        FieldOps o{FieldKind::Component};
        o.getComponent = [](const void* p) -> Component* {
          return static_cast<const Ptr<T>*>(p)->get();
        };
        o.setComponent = [](void* p, Component* v) {
          T* typed = dynamic_cast<T*>(v);
          // A null v clears the reference. A component of another type makes the cast null while v
          // is not, so the field keeps its old target.
          if (v && !typed) return false;
          *static_cast<Ptr<T>*>(p) = Ptr<T>(typed);
          return true;
        };
        return o;
      }
    }();
    return &ops;
  }
};

template <class V>
struct ListOps {
  static const FieldOps* Get() {
    static const FieldOps ops = [] {
      FieldOps o{FieldKind::List};
      o.size = [](const void* p) { return static_cast<const V*>(p)->size(); };
      // Pairs the element's address with its own type's table, so writes through the result land
      // in the list itself.
      o.at = [](void* p, size_t i) {
        auto& v = *static_cast<V*>(p);
        return FieldRef{FieldOpsFor<typename V::value_type>::Get(), &v.at(i)};
      };
      o.resize = [](void* p, size_t n) { static_cast<V*>(p)->resize(n); };
      return o;
    }();
    return &ops;
  }
};

template <class T>
struct FieldOpsFor<List<T>> : ListOps<List<T>> {};
// std::vector<bool> is left out because it packs its elements as bits behind proxies, so there is
// no bool whose address could be taken.
template <class T>
requires(!std::is_same_v<T, bool>) struct FieldOpsFor<std::vector<T>> : ListOps<std::vector<T>> {
};

// Each component lists its fields once, with the names the design gives them.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  template <class T>
  FieldVisitor& operator()(const char* name, T& field) {
    Visit(name, FieldRef{FieldOpsFor<T>::Get(), &field});
    return *this;
  }

 protected:
  virtual void Visit(const char* name, FieldRef ref) = 0;
};

// JSON view of a field: numbers, strings, arrays; objects and components as their paths.
nlohmann::json FieldToJson(FieldRef ref);
// Writes a JSON value into a plain field; false when the types do not fit.
bool FieldFromJson(FieldRef ref, const nlohmann::json& value);

}  // namespace eng
