#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/core/HugePages.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;
class WheelCollider;

// The physics world: registered colliders and bodies, the fixed step with its trigger and
// collision callbacks, and ray casts. The model and which pairs produce events are in
// docs/physics.md.
class Physics : public FrameSystem {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  Physics();
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // The world's physics; throws MissingReference when none was added.
  static Physics& Of(World& world);

  glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  void PhysicsStep(World& world, float dt) override;

  // The nearest hit along the ray within maxDistance on the layers of `mask`. Ray casts see
  // colliders where the last step left them (and new ones where they were enabled); after
  // moving colliders by hand, SyncTransforms() makes casts see the new places at once.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
               LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
               float maxDistance = kInfinity, LayerMask mask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::Collide);
  void SyncTransforms();

  int colliderCount() const { return static_cast<int>(entries_.size()); }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  // Dynamic bodies the last step moved: neither asleep nor locked.
  int awakeBodyCount() const { return static_cast<int>(active_.size()); }
  // Sub-steps the last step took (tunnelling guard); for tests and tuning.
  int lastSubSteps() const { return lastSubSteps_; }
  // Objects and colliders visited to keep colliders on their nearest body, since creation:
  // it grows with what registers, never with what is already there.
  long attachmentWork() const { return attachmentWork_; }

  // Called by the components' enable and disable hooks.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);
  // Called by Rigidbody::Sleep: a sleeper's colliders keep the placements they rest in.
  void KeepChains(const Rigidbody& b);

 private:
  // What a collider's volume was computed from: the local placements up its parent chain and
  // its own centre and size. While they stay the same the volume does too. The transform's
  // move count answers for the chain at once; only when it moved is the chain compared.
  struct ShapeKey {
    static constexpr int kDepth = 4;
    struct Node {
      const Transform* transform = nullptr;
      glm::vec3 position{0.0f};
      glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
      glm::vec3 scale{1.0f};
    };
    // The concrete kind, so the size is read without the object's virtual table.
    enum class Volume : uint8_t { Other, Box, Sphere };
    const Transform* transform = nullptr;
    uint32_t moves = 0;
    uint8_t depth = 0;  // 0: deeper than kDepth, never cached
    Volume volume = Volume::Other;
    bool trigger = false;  // a solid turned trigger moves out of the way of what rests on it
    // The chain's placements were kept. A moving body's are not: its transform moves every
    // step, so a moved transform counts as a new volume without comparing them.
    bool chained = false;
    glm::vec3 center{0.0f};
    glm::vec3 extent{0.0f};

    // Its centre, size and solidity are as captured.
    bool SameVolume(const Collider& c) const;
  };
  struct ShapeChain {
    ShapeKey::Node nodes[ShapeKey::kDepth];
  };
  // What grid queries and ray casts read first of each collider, packed by entry index apart
  // from the rest: a query reads one small box of each collider it meets.
  struct Box {
    Aabb aabb;
    uint32_t stamp = 0;
    bool mover = false;
    bool trigger = false;  // as the step's shapes found it, for the pairs
  };
  // Entries start on a cache line with all that every step reads of every collider.
  struct alignas(64) Entry {
    Collider* collider = nullptr;
    ShapeKey stepKey;    // what stepShape was computed from
    int bodyIndex = -1;  // the body's row: the step reads its state from bodyMoves_
    bool fresh = true;
    bool dynamic = false;  // driven by a dynamic body this step
    // Placed right in the grid of colliders at rest; otherwise in the movers' grid.
    bool settled = false;
    bool movedEarlier = false;  // a mover in an earlier round of this step
    Rigidbody* body = nullptr;
    WorldShape shape;  // now: what ray casts and the grid use
    // A moving body's collider reads no more of its row each sub-step than these three lines.
    alignas(64) glm::vec3 relCenter{0.0f};
    glm::mat3 relAxes{1.0f};
    glm::vec3 kinematicVelocity{0.0f};  // 0 but while a kinematic mover steps
    WorldShape stepShape;               // as the last step left it, to tell movers
    // A kinematic mover's path through the step.
    glm::vec3 prevCenter{0.0f};
    glm::vec3 endCenter{0.0f};
    alignas(64) ShapeChain stepChain;
  };
  // What the walks over pairs read of either side, packed by entry index apart from the rows:
  // the other side of a pair is anywhere in the table, and its row's lines seldom in the cache.
  struct Tag {
    uint64_t serial = 0;
    const SceneObject* object = nullptr;  // the collider's
    Rigidbody* body = nullptr;            // as the row's
    Collider* collider = nullptr;
    float motion = 0.0f;  // how far it may go this step; 0 at rest
    // Its volume's, from when it last moved: a step turns volumes but never resizes them.
    float minExtent = 0.0f;
  };
  enum class PairKind : uint8_t { None, Trigger, Collision };
  struct Pair {
    int a = 0;
    int b = 0;
    PairKind kind = PairKind::None;
    bool touched = false;      // at any sub-step
    bool touchingEnd = false;  // at the last one
    Penetration first;
    glm::vec3 relativeVelocity{0.0f};
  };
  struct Contact {
    uint64_t lo = 0;
    uint64_t hi = 0;
    Collider* a = nullptr;  // serial lo
    Collider* b = nullptr;  // serial hi
    bool trigger = false;
    bool announcedA = false;  // each side hears an exit only after it heard the entry
    bool announcedB = false;
    bool passed = false;  // touched within the step but apart at its end
    bool operator<(const Contact& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  };
  // A pass is a trigger crossed within one step: an entry, then at once an exit.
  enum class EventKind : uint8_t { TriggerEntry, TriggerExit, TriggerPass, CollisionEntry };
  struct Event {
    EventKind kind = EventKind::TriggerEntry;
    uint64_t lo = 0;
    uint64_t hi = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    Collision toA;
    Collision toB;
  };
  struct Wheel {
    WheelCollider* wheel = nullptr;
    Rigidbody* body = nullptr;
    glm::vec3 relHub{0.0f};
    glm::quat relRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct Grid {
    float cell = 0.0f;
    uint32_t mask = 0;
    std::vector<uint32_t> offsets;
    std::vector<int> items;
    std::vector<int> oversized;
    std::vector<std::pair<uint32_t, int>> scratch;
    Aabb bounds;
    bool any = false;
  };

  void SyncExisting(World& world);
  void ClaimColliders(Rigidbody& body);
  void ReleaseColliders(Rigidbody& body);
  void Attach(Collider& c, Rigidbody* body);
  Rigidbody* FindBody(const Collider& c) const;
  Rigidbody* RegisteredBodyOn(const SceneObject& o) const;
  // Up to the pairs; again after sleepers that an awake mover reaches were woken.
  void PrepareStep(float dt);
  // Movers are prepared as they are found: their relative volumes, motion and swept box.
  void ComputeShapes(float dt);
  void PrepareMover(int index, float gravityLength, float dt);
  void PrepareBodies();
  void UpdateGrids();
  void FindPairs();
  void CollectBodies();
  // A sleeper whose own state changed since it fell asleep, or whose neighbour left; its
  // colliders' volumes are checked with the others' in ComputeShapes.
  bool Disturbed(const Rigidbody& b) const;
  // Wakes sleepers paired with a mover that is not itself settling; true when any woke, there
  // or in ComputeShapes.
  bool WakeTouched();
  bool Disturbs(int entry) const;
  // Dynamic, free to move and awake: what bodyMoves_ holds for it.
  static bool MovesColliders(const Rigidbody& b);
  bool KeysCached(const Rigidbody& b) const;
  void UpdateSleep(Rigidbody& b, float dt);
  void AddPair(int a, int b);
  int SubStepsNeeded() const;
  void Integrate(Rigidbody& b, float h) const;
  void PlaceShapes(int step, int steps);
  void CountWheels();
  void ApplyWheels(float h);
  void ApplyWheel(Wheel& w, float h);
  void ResolvePairs(int pass, bool lastSubStep);
  void Resolve(Pair& p, const Penetration& pen);
  void MoveBody(Rigidbody& b, int entry, const glm::vec3& delta);
  void FinishStep(float dt);
  void UpdateContacts();
  // A moved contact that ended: its trigger exit for each side that heard the entry.
  void EndContact(const Contact& old);
  // Keeps each collider's count of standing contacts as contacts start and end.
  static void Count(const Contact& k, int change);
  void DescribeCollisions();
  void Dispatch();
  void Deliver(Collider& self, EventKind kind, Collider& other, const Collision* info);
  // Both grids from scratch: every collider counts as at rest.
  void RebuildGrid();
  // Movers: this step's movers_, so only at the step's end.
  enum class GridContent : uint8_t { AtRest, Movers, Nothing };
  void BuildGrid(Grid& g, GridContent content);
  void SettleStoppedMovers();
  // This step's movers' swept boxes along the axis they spread most along, in sweep_.
  void SortMovers();
  void SweepMovers();
  // Calls f on two ascending lists of entries in index order (the order of one grid).
  template <class F>
  void MergeByIndex(const int* a, const int* aEnd, const int* b, const int* bEnd, F&& f) const;
  void RefreshFresh();
  // The key of what a collider's volume is computed from now, and its chain when `chain`.
  static void Capture(Entry& e, bool chain);
  static void CaptureChain(Entry& e);
  // True when its shape is as the key says: at once when its transform did not move, otherwise
  // by comparing the chain (then the key takes the new move count).
  static bool KeyHolds(Entry& e);
  bool CastRay(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, LayerMask mask,
               QueryTriggers triggers, const Rigidbody* ignore, RaycastHit& hit);
  bool TestEntryRay(int i, const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& invDir,
                    float maxDistance, LayerMask mask, QueryTriggers triggers,
                    const Rigidbody* ignore, RaycastHit& hit);

  bool synced_ = false;
  bool gridDirty_ = true;
  uint64_t nextSerial_ = 1;
  uint32_t stamp_ = 0;
  int lastSubSteps_ = 0;
  int freshCount_ = 0;
  long attachmentWork_ = 0;
  std::vector<const SceneObject*> walk_;
  // Pooled lists for switching bodies and colliders off.
  std::vector<Collider*> held_;
  std::vector<Contact> ended_;
  std::vector<Entry, HugePageAllocator<Entry>> entries_;
  std::vector<Box> boxes_;  // by entry index
  std::vector<Tag> tags_;   // by entry index
  std::vector<Rigidbody*> bodies_;
  // By body row: whether the step moves the body's colliders (dynamic, movable, awake).
  std::vector<uint8_t> bodyMoves_;
  std::vector<Rigidbody*> active_;  // bodies this step moves or reads, in the order of bodies_
  std::vector<Wheel> wheels_;
  std::vector<int> movers_;  // in index order
  struct SweepItem {
    int index = 0;
    Aabb box;
  };
  std::vector<SweepItem> sweep_;     // sorted by SortMovers
  std::vector<SweepItem> unsorted_;  // in the order of movers_
  int sweepAxis_ = 0;
  // Pairs as found, each one key (a, b, kind) that sorts in the order pairs_ keeps; and the
  // sweep's (start along the axis, place in movers_).
  std::vector<uint64_t> pairKeys_;
  std::vector<uint64_t> sweepKeys_;
  std::vector<uint64_t> sortScratch_;
  std::vector<Pair> pairs_;
  std::vector<Contact> contacts_;
  std::vector<Contact> touching_;
  std::vector<Contact> merged_;
  std::vector<Event> events_;
  // Volumes of colliders that left since the last step, for the sleepers that rested on them;
  // past its capacity every sleeper wakes.
  std::vector<Aabb> vacated_;
  bool vacatedOverflow_ = false;
  bool shapesWoke_ = false;
  Grid grid_;       // colliders at rest, rebuilt only when that set changes
  Grid moverGrid_;  // this step's movers, rebuilt at each step's end
  bool anySettling_ = false;
};

}  // namespace eng
