#include "engine/ui/Interface.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void Interface::ReadInput(World& world) {
  Input* input = world.GetSystem<Input>();
  if (input) {
    screenSize_ = input->screenSize();
    insets_ = input->safeInsets();
    if (!queryInstalled_) {
      input->SetInterfaceQuery([this](glm::vec2 p) { return IsOverElement(p); });
      queryInstalled_ = true;
    }
  }
  Layout();
  if (!input) return;
  // A press and a release in one frame still make a click.
  const glm::vec2 p = input->pointerPosition();
  if (input->pointerWentDown()) HandlePointer(p, true);
  if (input->pointerWentUp()) HandlePointer(p, false);
}

void Interface::Layout() {
  const uint64_t version = world_->hierarchyVersion();
  if (version != canvasesVersion_) FindCanvases();
  const ScreenRect area = safeArea();
  const bool everything = version != laidOutVersion_ || area != laidOutArea_;
  laidOutVersion_ = version;
  laidOutArea_ = area;
  for (Canvas* canvas : canvases_) {
    if (everything || !canvas->FittedTo(area, Screen::Viewport(screenSize_))) FitCanvas(*canvas);
  }
}

void Interface::FindCanvases() const {
  canvasesVersion_ = world_->hierarchyVersion();
  canvases_.clear();
  for (Component* c : world_->ComponentsOfType<Canvas>()) {
    const SceneObject& o = c->object();
    // The first canvas of an object is its own; a second one is never fitted.
    if (!o.isTemplate() && !o.destroyed() && o.GetComponent<Canvas>() == c)
      canvases_.push_back(static_cast<Canvas*>(c));
  }
  // Parents are made before their children, so a nested canvas fits after the one around it.
  std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    return a->object().serial() < b->object().serial();
  });
}

void Interface::FitCanvas(Canvas& canvas) {
  const glm::vec2 before = canvas.size();
  const ScreenRect area = safeArea();
  const ScreenRect viewport = Screen::Viewport(screenSize_);
  // A canvas keeping its size keeps its elements where they are: nothing to read back.
  if (canvas.SizeFor(area) == before) {
    canvas.Fit(area, viewport);
    return;
  }
  // Read the anchored positions under the old size, then put them back under the new one.
  relayout_.clear();
  CollectRects(canvas.object(), relayout_);
  anchored_.clear();
  for (RectTransform* r : relayout_)
    anchored_.push_back(r->anchoredPosition());
  canvas.Fit(area, viewport);
  if (canvas.size() == before) return;
  for (size_t i = 0; i < relayout_.size(); ++i)
    relayout_[i]->SetAnchoredPosition(anchored_[i]);
}

void Interface::CollectRects(SceneObject& object, std::vector<RectTransform*>& out) {
  for (Transform* child : object.transform().children()) {
    SceneObject& c = child->object();
    if (c.GetComponent<Canvas>()) continue;  // a nested canvas is fitted on its own
    if (RectTransform* r = c.GetComponent<RectTransform>()) out.push_back(r);
    CollectRects(c, out);
  }
}

namespace {

// Shown and live; destroying an object destroys all below it.
bool ShownInHierarchy(const SceneObject& object) {
  return !object.destroyed() && object.activeInHierarchy();
}

bool InsideCanvas(const SceneObject& object) {
  for (const SceneObject* o = object.parent(); o; o = o->parent()) {
    if (o->GetComponent<Canvas>()) return true;
  }
  return false;
}

int Depth(const SceneObject* o) {
  int depth = 0;
  for (; o->parent(); o = o->parent())
    ++depth;
  return depth;
}

// Whether a comes before b in a walk of the hierarchy: roots in creation order, parents before
// their children, children in their parent's order.
bool HierarchyBefore(const SceneObject* a, const SceneObject* b) {
  if (a == b) return false;
  int da = Depth(a);
  int db = Depth(b);
  for (; da > db; --da, a = a->parent()) {
    if (a->parent() == b) return false;
  }
  for (; db > da; --db, b = b->parent()) {
    if (b->parent() == a) return true;
  }
  while (a->parent() != b->parent()) {
    a = a->parent();
    b = b->parent();
  }
  if (!a->parent()) return a->serial() < b->serial();
  return a->transform().SiblingIndex() < b->transform().SiblingIndex();
}

}  // namespace

// The canvases drawn on their own: shown top-level ones and nested ones that override the
// sorting, by sort order, ties in hierarchy order.
void Interface::FindLayers() const {
  layers_.clear();
  for (const Canvas* c : canvases_) {
    SceneObject& o = c->object();
    if (ShownInHierarchy(o) && (c->overrideSorting || !InsideCanvas(o)))
      layers_.push_back({&o, c->sortOrder});
  }
  // An insertion sort keeps it stable without a buffer; there are only a handful of canvases.
  const auto before = [](const Layer& x, const Layer& y) {
    return x.order < y.order || (x.order == y.order && HierarchyBefore(x.root, y.root));
  };
  for (size_t i = 1; i < layers_.size(); ++i) {
    const Layer l = layers_[i];
    size_t j = i;
    for (; j > 0 && before(l, layers_[j - 1]); --j)
      layers_[j] = layers_[j - 1];
    layers_[j] = l;
  }
}

void Interface::Collect(SceneObject& object, bool layerRoot) const {
  if (!object.activeSelf() || object.destroyed()) return;
  if (!layerRoot) {
    const Canvas* nested = object.GetComponent<Canvas>();
    if (nested && nested->overrideSorting) return;  // drawn in its own turn
  }
  for (const auto& c : object.components()) {
    auto* g = ComponentCast<Graphic>(c.get());
    if (!g || !c->enabled() || c->destroyed()) continue;
    elements_.push_back({c.get(), g, object.GetComponent<RectTransform>()});
  }
  for (Transform* child : object.transform().children())
    Collect(child->object(), false);
}

bool Interface::ElementsCurrent() const {
  if (built_.size() != canvases_.size()) return false;
  for (size_t i = 0; i < canvases_.size(); ++i) {
    const Canvas* c = canvases_[i];
    const SceneObject& root = c->object().Root();
    const Built& b = built_[i];
    if (b.canvas != c || b.root != &root || b.treeVersion != root.treeVersion() ||
        b.order != c->sortOrder || b.overrideSorting != c->overrideSorting) {
      return false;
    }
  }
  return true;
}

const std::vector<Interface::Element>& Interface::Elements() const {
  if (canvasesVersion_ != world_->hierarchyVersion()) FindCanvases();
  if (ElementsCurrent()) return elements_;
  built_.clear();
  for (const Canvas* c : canvases_) {
    const SceneObject& root = c->object().Root();
    built_.push_back({c, &root, root.treeVersion(), c->sortOrder, c->overrideSorting});
  }
  FindLayers();
  elements_.clear();
  for (const Layer& l : layers_)
    Collect(*l.root, true);
  return elements_;
}

const Interface::Element* Interface::ElementAt(glm::vec2 position) const {
  const auto& all = Elements();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->graphic->raycastTarget && it->rect && it->rect->ContainsScreenPoint(position)) {
      return &*it;
    }
  }
  return nullptr;
}

bool Interface::IsOverElement(glm::vec2 position) const {
  return ElementAt(position) != nullptr;
}

Button* Interface::ButtonAt(glm::vec2 position) const {
  const Element* e = ElementAt(position);
  return e ? e->component->object().GetComponentInParent<Button>() : nullptr;
}

void Interface::HandlePointer(glm::vec2 position, bool down) {
  if (down && !pointerDown_) {
    Button* b = ButtonAt(position);
    pressed_ = (b && b->Clickable()) ? b : nullptr;
  } else if (!down && pointerDown_) {
    Button* b = pressed_.get();
    pressed_ = nullptr;
    // The release must land on the button that took the press, and it must still be usable.
    if (b && b == ButtonAt(position) && b->Clickable()) b->Click();
  }
  pointerDown_ = down;
}

}  // namespace eng
