/*
 * Keeps hidden upgraders in a list used as a stack: Warm fills it, Take pops from its end and Give
 * pushes back. Warm has to run first, since without a holder Give destroys what it gets and Take
 * copies the template. A spare that has already started is reset before it is shown again.
 */
#include "game/board/UpgraderPool.h"

#include "engine/core/World.h"
#include "game/board/Upgrader.h"

namespace game {

void UpgraderPool::Warm(eng::World& w, const eng::SceneObject& source, eng::SceneObject& owner,
                        size_t count) {
  eng::SceneObject& holder = w.CreateObject("Spare upgraders", &owner);
  holder.SetActive(false);
  holder_ = &holder;
  spare_.reserve(2 * count);
  for (size_t i = 0; i < count; ++i)
    spare_.emplace_back(&w.Instantiate(source, &holder));
}

eng::SceneObject& UpgraderPool::Take(eng::World& w, const eng::SceneObject& source,
                                     eng::SceneObject& parent, const glm::vec3& position,
                                     const glm::quat& rotation) {
  // Null entries at the end are dropped first, so the dereference below gets an object.
  while (!spare_.empty() && !spare_.back())
    spare_.pop_back();
  if (spare_.empty()) return w.Instantiate(source, position, rotation, &parent);
  eng::SceneObject& u = *spare_.back();
  spare_.pop_back();
  // Placed while hidden, so its hooks see it where a new copy would be.
  u.SetActive(false);
  u.SetParent(&parent, false);
  u.transform().SetPosition(position);
  u.transform().SetRotation(rotation);
  // A warmed copy that has not started yet needs no reset.
  if (auto* upgrader = u.GetComponent<Upgrader>(); upgrader && upgrader->started()) {
    upgrader->Renew(eng::Deref(source.GetComponent<Upgrader>(), "Upgrader on the template"));
    w.StartAgain(u);
  }
  u.SetActive(source.activeSelf());
  return u;
}

void UpgraderPool::Give(eng::World& w, eng::SceneObject& upgrader) {
  // Fitted and merged in one drop, it comes back twice; it is spare once.
  if (holder_ && upgrader.parent() == holder_.get()) return;
  // The capacity reserved by Warm is the limit, so the list never grows during play.
  if (!holder_ || spare_.size() == spare_.capacity()) {
    w.Destroy(upgrader);
    return;
  }
  upgrader.SetActive(false);
  upgrader.SetParent(holder_.get(), false);
  spare_.emplace_back(&upgrader);
}

}  // namespace game
