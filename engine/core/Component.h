#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Fields.h"
#include "engine/core/Lifetime.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
class SceneObject;
class Transform;
class World;
struct Collision;

// A component class's identity, linked to its base class's, so finding a component by type is a
// walk of a few pointers rather than a dynamic_cast.
struct ComponentType {
  const ComponentType* base = nullptr;
};

// A behaviour on a scene object. The engine calls the hooks in the order of docs/engine.md;
// an exception thrown by a hook (a missing reference, an index out of range) ends only that call.
class Component : public Lifetime {
 public:
  Component() = default;
  Component(const Component& other) : Lifetime(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;
  static void* operator new(std::size_t bytes) { return ObjectArena::Allocate(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept { ObjectArena::Free(p, bytes); }

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Created, enabled, on an object active in the hierarchy, not destroyed.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  // Its first-frame hook has run.
  bool started() const { return started_; }

  // Timed routines: the first step runs at once; the routine stops when the object is hidden
  // or destroyed, not when only the component is disabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Whether that routine of this component is still running (not finished, stopped or ended by
  // a hide).
  bool RoutineRunning(RoutineHandle handle) const;

  // Delayed calls: `method` names it for logs and cancelling; they run while hidden.
  void Invoke(const std::string& method, float seconds, std::function<void()> call);
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  // Every class that is looked up by type declares its own `Keyed` and `kType` through
  // ComponentBase or ComponentOf; lookups refuse at compile time a class that does not.
  using Keyed = Component;
  static constexpr ComponentType kType{};
  virtual const ComponentType& Type() const { return kType; }
  // Whether this component is a T or derives from it.
  template <class T>
  bool Is() const {
    static_assert(std::is_same_v<typename T::Keyed, T>,
                  "derive the class from ComponentBase or ComponentOf to find it by type");
    for (const ComponentType* t = &Type(); t; t = t->base) {
      if (t == &T::kType) return true;
    }
    return false;
  }

  virtual const char* TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void Reflect(FieldVisitor&) {}

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  // A class that does not override a tick is left out of that step after its first call, so
  // the many components that never tick cost the frame nothing. Overrides never call these.
  virtual void Tick() { skipsTick_ = true; }
  virtual void LateTick() { skipsLateTick_ = true; }
  virtual void PhysicsTick() { skipsPhysicsTick_ = true; }
  virtual void OnTriggerEntry(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEntry(const Collision&) {}
  virtual void OnPointerPress() {}
  virtual void OnPointerDrag() {}
  virtual void OnPointerRelease() {}
  virtual void OnQuit() {}
  virtual void OnDestroyed() {}

 private:
  friend class World;
  friend class SceneObject;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool notifiedEnabled_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool skipsTick_ = false;
  bool skipsLateTick_ = false;
  bool skipsPhysicsTick_ = false;
  uint64_t serial_ = 0;
};

// Base for an abstract component class that others derive from (a collider, a booster button),
// so it can be found by type.
template <class Self, class Base = Component>
class ComponentBase : public Base {
  static_assert(std::is_same_v<typename Base::Keyed, Base>,
                "the base class must be found by type too");

 public:
  using Base::Base;
  using Keyed = Self;
  static constexpr ComponentType kType{&Base::kType};
};

// Base for concrete components: copying for templates, the type name and the type come for free.
template <class D, class Base = Component>
class ComponentOf : public ComponentBase<D, Base> {
 public:
  const ComponentType& Type() const override { return ComponentBase<D, Base>::kType; }
  const char* TypeName() const override {
    static const std::string name = ShortTypeName(typeid(D));
    return name.c_str();
  }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<D>(static_cast<const D&>(*this));
  }
};

// The component as a T, or null; a class outside the component tree is found by dynamic_cast.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return c->Is<T>() ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace eng
