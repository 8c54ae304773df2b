/*
 * Holds a scene's objects and components and drives them frame by frame. An object owns its
 * components, while the world keeps plain pointers to them in a general list, the tick lists and
 * an index by type. SyncComponent turns changes of state into creation, enable and disable hooks;
 * Frame then runs input, first-frame hooks, physics, ticks, routines, delayed calls and rendering
 * in a fixed order. Destroy only queues, and the queue is worked off late in the frame, so
 * pointers hold while the lists are walked. Version counters tell the tag lookup and the
 * first-frame pass when earlier results still stand.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr int kMaxPhysicsTicksPerFrame = 8;

// Parents come before their children, so DestroyObjects runs a parent's hooks first.
void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* child : o.transform().children())
    CollectSubtree(child->object(), out);
}

// Rewrites references that point into the copied hierarchy so they point into the copy.
class RemapVisitor : public FieldVisitor {
 public:
  // Keeps references to the maps, not copies: both must outlive the visitor.
  RemapVisitor(const std::unordered_map<const SceneObject*, SceneObject*>& objects,
               const std::unordered_map<const Component*, Component*>& components)
      : objects_(objects), components_(components) {}

 protected:
  void Visit(const char*, FieldRef ref) override { Remap(ref); }

 private:
  // A reference that is null or points outside the copied hierarchy is not in the maps and stays
  // as it is. Lists are walked element by element, so references inside nested lists are rewritten
  // too.
  void Remap(FieldRef ref) {
    switch (ref.kind()) {
      case FieldKind::Object: {
        auto it = objects_.find(ref.ops->getObject(ref.p));
        if (it != objects_.end()) ref.ops->setObject(ref.p, it->second);
        break;
      }
      case FieldKind::Component: {
        auto it = components_.find(ref.ops->getComponent(ref.p));
        if (it != components_.end()) ref.ops->setComponent(ref.p, it->second);
        break;
      }
      case FieldKind::List:
        for (size_t i = 0; i < ref.ops->size(ref.p); ++i)
          Remap(ref.ops->at(ref.p, i));
        break;
      default:
        break;
    }
  }
  const std::unordered_map<const SceneObject*, SceneObject*>& objects_;
  const std::unordered_map<const Component*, Component*>& components_;
};

// The subtree's components, each object's before its children's.
void CollectComponents(SceneObject& o, std::vector<Component*>& out) {
  for (const auto& c : o.components())
    out.push_back(c.get());
  for (Transform* child : o.transform().children())
    CollectComponents(child->object(), out);
}

}  // namespace

// Both generators derive from the one seed; the xor with a non-zero constant gives the second a
// different starting value.
World::World(PrefStore& store, uint32_t seed)
    : store_(&store), random_(seed), sceneryRandom_(seed ^ 0x9e3779b9u) {
  objects_.reserve(1024);
  components_.reserve(2048);
  for (auto* list : TickLists())
    list->reserve(2048);
  routines_.reserve(256);
  delayed_.reserve(256);
  dueCalls_.reserve(256);
  running_.reserve(256);
  activeScratch_.reserve(1024);
}

World::~World() {
  // Disable and destroy hooks run while the systems still exist, so colliders and the like
  // leave them before they go; quit hooks run only through Shutdown.
  if (!shutDown_) {
    // Set before the hooks run, so a hook that calls Shutdown returns at once.
    shutDown_ = true;
    std::vector<SceneObject*> roots;
    for (auto& o : objects_) {
      if (!o->parent() && !o->destroyed_) roots.push_back(o.get());
    }
    DestroyObjects(roots, true);
  }
  routines_.clear();
  delayed_.clear();
  components_.clear();
  for (auto* list : TickLists())
    list->clear();
  byType_.clear();
  // Child lists hold plain pointers; emptied first, they cannot lead an object being freed to a
  // child already gone.
  for (auto& o : objects_)
    o->transform_.children_.clear();
  objects_.clear();
  systems_.clear();
}

SceneObject& World::NewObject(std::string name, SceneObject* parent, bool isTemplate) {
  auto obj = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *obj;
  ref.serial_ = nextSerial_++;
  ++hierarchyVersion_;
  ++tagsVersion_;  // one more object with its tag (a copy takes its original's)
  // Template status passes down: whatever is created under a template belongs to it, gets no hooks
  // and is not found by tag or path.
  ref.template_ = isTemplate || (parent && parent->template_);
  objects_.push_back(std::move(obj));
  if (parent) {
    ref.transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&ref.transform_);
    ref.transform_.Moved();
  }
  ref.TreeChanged();
  return ref;
}

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
  return NewObject(std::move(name), parent, false);
}

SceneObject& World::CreateTemplate(std::string name) {
  SceneObject& t = NewObject(std::move(name), nullptr, true);
  return t;
}

// Takes ownership and lists the component at once, but runs its hooks only on a live object
// outside a build. During a build it is noted in builtComponents_ instead, so its hooks do not run
// on a half-made scene.
void World::Attach(SceneObject& object, std::unique_ptr<Component> c) {
  Component& ref = *c;
  ref.object_ = &object;
  ref.serial_ = nextSerial_++;
  ++hierarchyVersion_;
  object.TreeChanged();
  object.components_.push_back(std::move(c));
  ListComponent(ref);
  if (object.template_) return;
  if (building_) {
    builtComponents_.push_back(&ref);
    return;
  }
  SyncComponent(ref);
}

void World::LogFailure(const Component& c, const char* call, const char* what) {
  Log::Write(std::string(c.TypeName()) + " on '" + c.object().Path() + "': " + call + ": " + what);
}

// Compares what the component should be with what it was last told, and runs just the hooks that
// close the gap. Calling it again without a change runs none.
void World::SyncComponent(Component& c) {
  // Without this, RunFirstFrameHooks would take it that nothing has changed and skip its pass.
  ++enabledVersion_;
  c.object_->TreeChanged();
  if (c.destroyed_ || c.object_->template_) return;
  const bool active = c.object_->activeInHierarchy();
  if (active && !c.created_) {
    c.created_ = true;
    // Queued before OnCreate, so components that the hook creates come later in the first-frame
    // order.
    pendingFirstFrame_.push_back(&c);
    Guard(c, "creation hook", [&] { c.OnCreate(); });
  }
  // Asked afresh, because OnCreate may have hidden, disabled or destroyed the component; then
  // OnEnable must not run.
  const bool want = c.object_->activeInHierarchy() && c.enabled_ && c.created_ && !c.destroyed_;
  if (want && !c.notifiedEnabled_) {
    // The flag changes before the hook, so a nested call from within OnEnable does not run it
    // twice and can still disable the component properly.
    c.notifiedEnabled_ = true;
    Guard(c, "enable hook", [&] { c.OnEnable(); });
  } else if (!want && c.notifiedEnabled_) {
    c.notifiedEnabled_ = false;
    Guard(c, "disable hook", [&] { c.OnDisable(); });
  }
}

void World::OnActiveChanged(SceneObject& object) {
  ++hierarchyVersion_;
  object.TreeChanged();
  if (object.template_ || building_) return;
  // A hook that shows or hides something appends past this call's range and drops its own.
  const size_t first = activeScratch_.size();
  CollectComponents(object, activeScratch_);
  const size_t last = activeScratch_.size();
  // Walked by index, since a nested call may make the vector reallocate.
  for (size_t i = first; i < last; ++i) {
    Component& c = *activeScratch_[i];
    SyncComponent(c);
    // SyncComponent leaves routines alone, so those of a hidden object are stopped here. The state
    // is read after the hooks, which may have shown the object again.
    if (!c.object_->activeInHierarchy()) StopAllRoutines(c);
  }
  activeScratch_.resize(first);
}

// Gives the copy the original's local position and rotation under its new parent. The local scale
// is already copied by the other overload.
SceneObject& World::Instantiate(const SceneObject& original, SceneObject* parent) {
  SceneObject& copy = Instantiate(original, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.Moved();
  return copy;
}

// Copies in stages: the tree and its components, then the references between them, then parent and
// world placement, and the hooks last, when the copy is complete.
SceneObject& World::Instantiate(const SceneObject& original, const glm::vec3& position,
                                const glm::quat& rotation, SceneObject* parent) {
  std::unordered_map<const SceneObject*, SceneObject*> objectMap;
  std::unordered_map<const Component*, Component*> componentMap;
  std::vector<std::pair<SceneObject*, std::unique_ptr<Component>>> clones;

  // Hooks wait until every part of the copy exists and references are remapped.
  std::function<SceneObject&(const SceneObject&, SceneObject*)> copyTree =
      [&](const SceneObject& src, SceneObject* dstParent) -> SceneObject& {
    SceneObject& dst = NewObject(src.name_, dstParent, false);
    // The root starts out live even if the original is a template, which is how a template yields
    // usable objects.
    dst.template_ = dstParent ? dstParent->template_ : false;
    dst.tag_ = src.tag_;
    dst.layer_ = src.layer_;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform_.localPosition_ = src.transform_.localPosition_;
    dst.transform_.localRotation_ = src.transform_.localRotation_;
    dst.transform_.localScale_ = src.transform_.localScale_;
    dst.transform_.Moved();
    objectMap[&src] = &dst;
    for (const auto& c : src.components_) {
      auto clone = c->Clone();
      componentMap[c.get()] = clone.get();
      clones.emplace_back(&dst, std::move(clone));
    }
    for (Transform* child : src.transform_.children_)
      copyTree(child->object(), &dst);
    return dst;
  };
  // Built without a parent at first: a copy placed under its own original would otherwise extend
  // the child list being walked.
  SceneObject& root = copyTree(original, nullptr);
  root.name_ = original.name_ + "(Clone)";

  // Runs once both maps are full, so a reference to a part copied later is found as well.
  RemapVisitor remap(objectMap, componentMap);
  for (auto& [obj, comp] : clones)
    comp->Reflect(remap);

  if (parent) {
    root.transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&root.transform_);
    root.transform_.Moved();
    if (parent->template_) {
      // The copy was built live, so below a template its objects have to be marked afterwards.
      for (auto& entry : objectMap)
        entry.second->template_ = true;
    }
  }
  // Position and rotation are in world space, so they are set after the parent is linked and the
  // local values follow from it.
  root.transform_.SetPosition(position);
  root.transform_.SetRotation(rotation);

  AttachClones(clones);
  return root;
}

// Lists all the clones before running any hook, so the first one's OnCreate can already find the
// others.
void World::AttachClones(std::vector<std::pair<SceneObject*, std::unique_ptr<Component>>>& clones) {
  const bool wasBuilding = building_;
  building_ = true;
  std::vector<Component*> added;
  ++hierarchyVersion_;
  for (auto& [obj, comp] : clones) {
    Component* raw = comp.get();
    raw->object_ = obj;
    raw->serial_ = nextSerial_++;
    // A copy begins its life anew, whatever stage the original has reached.
    raw->created_ = false;
    raw->notifiedEnabled_ = false;
    raw->started_ = false;
    obj->TreeChanged();
    obj->components_.push_back(std::move(comp));
    ListComponent(*raw);
    added.push_back(raw);
  }
  building_ = wasBuilding;
  if (building_) {
    // Inside a larger build the clones join its list, and their hooks wait with the rest.
    builtComponents_.insert(builtComponents_.end(), added.begin(), added.end());
  } else {
    for (Component* c : added)
      SyncComponent(*c);
  }
}

// Makes the subtree's first-frame hooks run once more, without new creation or enable hooks. Until
// then TickAll passes these components over, as started_ is false.
void World::StartAgain(SceneObject& root) {
  const size_t first = activeScratch_.size();
  CollectComponents(root, activeScratch_);
  for (size_t i = first; i < activeScratch_.size(); ++i) {
    Component& c = *activeScratch_[i];
    // A created component that has not started is still in pendingFirstFrame_; adding it would
    // list it twice.
    if (!c.started_) continue;
    c.started_ = false;
    pendingFirstFrame_.push_back(&c);
  }
  activeScratch_.resize(first);
  ++enabledVersion_;
}

// The object stays alive and findable until DestroyQueued; a second call changes nothing.
void World::Destroy(SceneObject& object) {
  if (object.destroyQueued_ || object.destroyed_) return;
  object.destroyQueued_ = true;
  destroyQueue_.push_back(&object);
}

// The same component may be queued twice: DestroyQueued skips it the second time.
void World::Destroy(Component& component) {
  if (component.destroyed_) return;
  componentDestroyQueue_.push_back(&component);
}

void World::KeepOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent())
    root = root->parent();
  if (root != &object) {
    Log::Write("KeepOnLoad: '" + object.Path() + "' is not a root object; keeping its root");
  }
  root->keepOnLoad_ = true;
}

// Lists the component under its own type and its bases, except the topmost, which has no base.
// With C derived from B and B from A, a C is listed under C and B, and asking OfType for A gives
// an empty list.
void World::IndexType(Component& c) {
  for (const ComponentType* t = &c.Type(); t && t->base; t = t->base)
    byType_[t].push_back(&c);
}

// Each tick list takes the component at first; TickAll drops it from those whose skip flag it
// sets.
void World::ListComponent(Component& c) {
  components_.push_back(&c);
  for (auto* list : TickLists())
    list->push_back(&c);
  IndexType(c);
}

// Returns the living list, not a copy: attaching or destroying components changes it under the
// caller. It also contains components of templates and hidden objects.
const std::vector<Component*>& World::OfType(const ComponentType& type) const {
  static const std::vector<Component*> kNone;
  const auto it = byType_.find(&type);
  return it == byType_.end() ? kNone : it->second;
}

// Must run before the destroyed components are freed, since these lists hold plain pointers to
// them.
void World::DropDestroyed() {
  ++hierarchyVersion_;
  // pendingFirstFrame_ has null entries while a first-frame pass is running.
  const auto destroyed = [](Component* c) { return c && c->destroyed_; };
  std::erase_if(components_, destroyed);
  for (auto* list : TickLists())
    std::erase_if(*list, destroyed);
  std::erase_if(pendingFirstFrame_, destroyed);
  for (auto& entry : byType_)
    std::erase_if(entry.second, destroyed);
}

bool World::Findable(const SceneObject& o, bool includeInactive) const {
  if (o.template_ || o.destroyed_) return false;
  return includeInactive || o.activeInHierarchy();
}

// Answers from a small cache where it can. An entry with a sole bearer of the tag lasts until tags
// change, and only its visibility is checked again; other entries, including "none found", last
// until the hierarchy changes.
SceneObject* World::FindWithTag(const std::string& tag) const {
  for (const TagAnswer& a : tagAnswers_) {
    if (a.tagsVersion != tagsVersion_ || a.tag != tag) continue;
    // The one object with the tag (the main camera) is the answer whenever it can be found.
    if (a.only) return Findable(*a.only, false) ? a.only : nullptr;
    // Destruction marks objects before the hierarchy changes: a marked answer is asked again.
    if (a.hierarchyVersion == hierarchyVersion_ && (!a.object || Findable(*a.object, false)))
      return a.object;
  }
  SceneObject* found = nullptr;
  SceneObject* only = nullptr;
  int tagged = 0;
  for (const auto& o : objects_) {
    if (o->tag_ != tag || o->destroyed_) continue;
    // Set at the first bearer and cleared at the second. Hidden objects and templates count too,
    // so with one shown and one hidden bearer only is null and found is the shown one.
    only = ++tagged == 1 ? o.get() : nullptr;
    if (!found && Findable(*o, false)) found = o.get();
  }
  TagAnswer& a = tagAnswers_[nextTagAnswer_];
  // The entries are overwritten in turn, the longest-standing first.
  nextTagAnswer_ = (nextTagAnswer_ + 1) % tagAnswers_.size();
  a.tag = tag;
  a.object = found;
  a.only = only;
  a.hierarchyVersion = hierarchyVersion_;
  a.tagsVersion = tagsVersion_;
  return found;
}

std::vector<SceneObject*> World::FindObjectsWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects_) {
    if (o->tag_ == tag && Findable(*o, false)) out.push_back(o.get());
  }
  return out;
}

// For "Track/Coin", each root named Track is asked for the child path "Coin" until one has it.
// Hidden objects count.
SceneObject* World::FindPath(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (o->parent() || !Findable(*o, true) || o->name_ != head) continue;
    if (slash == std::string::npos) return o.get();
    if (SceneObject* found = o->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void World::RunFirstFrameHooks() {
  // A waiting component starts only once it is enabled and shown, which bumps enabledVersion_:
  // with no such change since the last pass there is nothing to start.
  if (firstFramePass_ == enabledVersion_) return;
  // Noted before the hooks run: if one enables a component that this pass has already gone by, the
  // version moves on and the next frame's pass picks it up.
  firstFramePass_ = enabledVersion_;
  // Components created by a first-frame hook get theirs in the same pass, after it returns.
  for (size_t i = 0; i < pendingFirstFrame_.size(); ++i) {
    Component* c = pendingFirstFrame_[i];
    if (!c || c->destroyed_ || c->started_) {
      // Entries are blanked, not erased, so the indices hold while hooks append; the nulls go at
      // the end.
      pendingFirstFrame_[i] = nullptr;
      continue;
    }
    if (!c->notifiedEnabled_) continue;  // waits until enabled and shown
    c->started_ = true;
    pendingFirstFrame_[i] = nullptr;
    Guard(*c, "first-frame hook", [&] { c->OnFirstFrame(); });
  }
  std::erase(pendingFirstFrame_, nullptr);
}

template <class F>
void World::TickAll(std::vector<Component*>& list, const char* call, bool Component::*skips,
                    F&& f) {
  // Components added during the walk wait for the next one. The second bound covers a list that
  // shrinks meanwhile.
  const size_t n = list.size();
  bool leaving = false;
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (!c->started_ || !c->notifiedEnabled_ || c->destroyed_ || c->*skips) continue;
    Guard(*c, call, [&] { f(*c); });
    // The flag may be set by the tick itself. Removal waits until after the loop, where it cannot
    // shift entries still to be visited.
    leaving = leaving || c->*skips;
  }
  if (leaving) std::erase_if(list, [skips](const Component* c) { return c->*skips; });
}

void World::DestroyObjects(const std::vector<SceneObject*>& roots, bool withHooks) {
  std::vector<SceneObject*> doomed;
  for (SceneObject* r : roots) {
    if (!r->destroyed_) CollectSubtree(*r, doomed);
    r->TreeChanged();
  }
  if (doomed.empty()) return;
  // All are marked before the first hook runs, so no hook can find an object that is about to go.
  for (SceneObject* o : doomed)
    o->destroyed_ = true;
  // An answer in only is used without checking hierarchyVersion_, so it must be cleared before its
  // object is freed. The other answers lapse when DropDestroyed raises that version.
  for (TagAnswer& a : tagAnswers_) {
    if (a.only && a.only->destroyed_) a = {};
  }
  for (SceneObject* o : doomed) {
    for (auto& c : o->components_) {
      Component& comp = *c;
      // An object queued along with its parent is collected twice; its components are already done
      // on the second visit.
      if (comp.destroyed_) continue;
      if (withHooks && comp.notifiedEnabled_) {
        comp.notifiedEnabled_ = false;
        Guard(comp, "disable hook", [&] { comp.OnDisable(); });
      }
      // A component whose object was never active has had no OnCreate, so it gets no OnDestroyed
      // either.
      if (withHooks && comp.created_) Guard(comp, "destroy hook", [&] { comp.OnDestroyed(); });
      comp.destroyed_ = true;
      StopAllRoutines(comp);
      CancelInvoke(comp, "");
      comp.EndLife();
    }
    o->EndLife();
  }
  // Only the roots need detaching; their descendants are freed with them.
  for (SceneObject* r : roots) {
    if (r->parent()) r->transform_.DetachFromParent();
  }
  // Pointers go first and the owners in objects_ last; the other way round, the lists would be
  // filtered through freed components.
  DropDestroyed();
  std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) { return r->finished; });
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.done; });
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

// Components go before objects, since a queued component may belong to a queued object and would
// be freed with it.
void World::DestroyQueued() {
  if (!componentDestroyQueue_.empty()) {
    std::vector<Component*> queue;
    // Swapped out, so a component that a hook destroys waits for the next call. An object
    // destroyed by these hooks is still taken below.
    queue.swap(componentDestroyQueue_);
    for (Component* c : queue) {
      if (c->destroyed_) continue;
      c->object_->TreeChanged();
      if (c->notifiedEnabled_) {
        c->notifiedEnabled_ = false;
        Guard(*c, "disable hook", [&] { c->OnDisable(); });
      }
      if (c->created_) Guard(*c, "destroy hook", [&] { c->OnDestroyed(); });
      c->destroyed_ = true;
      StopAllRoutines(*c);
      CancelInvoke(*c, "");
      c->EndLife();
    }
    DropDestroyed();
    for (auto& o : objects_) {
      std::erase_if(o->components_,
                    [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    }
  }
  if (!destroyQueue_.empty()) {
    std::vector<SceneObject*> queue;
    queue.swap(destroyQueue_);
    DestroyObjects(queue, true);
  }
}

void World::Frame(float dt) {
  if (observer_) observer_->FrameBegan();
  // A bad frame length counts as zero: the frame runs, but its clocks stand still.
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.effectiveScale();
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  ++time_.frameCount;

  for (auto& s : systems_)
    s->ReadInput(*this);
  RunFirstFrameHooks();
  StageEnded(FrameStage::Input);

  physicsAccumulator_ += time_.deltaTime;
  int ticks = 0;
  const float frameDelta = time_.deltaTime;
  // What is left over carries into the next frame: 0.05 s at a step of 0.02 gives two ticks and
  // keeps 0.01. A step of zero would never use up the time, hence the second condition.
  while (physicsAccumulator_ >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0.0f) {
    physicsAccumulator_ -= time_.fixedDeltaTime;
    // At a step of 0.02, a frame of 0.5 s gets eight ticks, 0.16 s in all; the ninth round drops
    // the rest.
    if (++ticks > kMaxPhysicsTicksPerFrame) {
      physicsAccumulator_ = 0.0;  // a stall must not run physics for ever
      break;
    }
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inPhysicsTick = true;
    time_.deltaTime = time_.fixedDeltaTime;
    TickAll(physicsTickers_, "physics tick", &Component::skipsPhysicsTick_,
            [](Component& c) { c.PhysicsTick(); });
    // The systems step after the components' ticks, so they work with what those have just set.
    for (auto& s : systems_)
      s->PhysicsStep(*this, time_.fixedDeltaTime);
    time_.deltaTime = frameDelta;
    time_.inPhysicsTick = false;
  }
  StageEnded(FrameStage::Physics);

  TickAll(tickers_, "frame tick", &Component::skipsTick_, [](Component& c) { c.Tick(); });
  StageEnded(FrameStage::Ticks);
  RunRoutines();
  StageEnded(FrameStage::Routines);
  RunDelayedCalls();
  StageEnded(FrameStage::DelayedCalls);
  // After ticks, routines and delayed calls, so late ticks see where those have left things, and
  // before rendering, so their changes are drawn this frame.
  TickAll(lateTickers_, "late frame tick", &Component::skipsLateTick_,
          [](Component& c) { c.LateTick(); });
  StageEnded(FrameStage::LateTicks);
  for (auto& s : systems_)
    s->Render(*this);
  StageEnded(FrameStage::Render);
  RunEndOfFrameRoutines();
  DestroyQueued();
  if (pendingScene_) {
    const int index = *pendingScene_;
    // Cleared before loading, so a scene requested during the load is kept for the next frame.
    pendingScene_.reset();
    LoadSceneNow(index);
  }
  StageEnded(FrameStage::End);
  for (auto& s : systems_)
    s->EndFrame(*this);
  if (observer_) observer_->FrameEnded();
}

// Runs the quit hooks while all objects still exist, then tells the systems, then destroys
// everything with hooks. The flag lets this happen once and keeps the destructor from repeating
// the destruction.
void World::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  const size_t n = components_.size();
  for (size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i];
    // enabled_ is not asked: a disabled component on an active object gets its quit hook too.
    if (c->created_ && !c->destroyed_ && c->object_->activeInHierarchy()) {
      Guard(*c, "quit hook", [&] { c->OnQuit(); });
    }
  }
  for (auto& s : systems_)
    s->SceneUnloading(*this);
  // Gathered after the quit hooks, so objects created by them are destroyed as well.
  std::vector<SceneObject*> roots;
  for (auto& o : objects_) {
    if (!o->parent() && !o->destroyed_) roots.push_back(o.get());
  }
  DestroyObjects(roots, true);
}

}  // namespace eng
