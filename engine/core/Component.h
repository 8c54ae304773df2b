#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
class SceneObject;
class Transform;
class World;
struct Collision;

// A behaviour on a scene object. The engine calls the hooks in the order of docs/engine.md;
// an exception thrown by a hook (a missing reference, an index out of range) ends only that call.
class Component : public Lifetime {
 public:
  Component() = default;
  Component(const Component& other) : Lifetime(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Created, enabled, on an object active in the hierarchy, not destroyed.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Timed routines: the first step runs at once; the routine stops when the object is hidden
  // or destroyed, not when only the component is disabled.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed calls: `method` names it for logs and cancelling; they run while hidden.
  void Invoke(const std::string& method, float seconds, std::function<void()> call);
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  virtual const char* TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void Reflect(FieldVisitor&) {}

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void Tick() {}
  virtual void LateTick() {}
  virtual void PhysicsTick() {}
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
  uint64_t serial_ = 0;
};

// Base for concrete components: copying for templates and the type name come for free.
template <class D, class Base = Component>
class ComponentOf : public Base {
 public:
  const char* TypeName() const override {
    static const std::string name = ShortTypeName(typeid(D));
    return name.c_str();
  }
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<D>(static_cast<const D&>(*this));
  }
};

}  // namespace eng
