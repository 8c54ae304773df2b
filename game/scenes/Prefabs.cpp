/*
 * Builds the game's interface objects in code, each a new object on layer 5 under the parent it is
 * given. A fixed-size piece starts as an Element, which Label and Button then fill with
 * components, while Panel sets up its own rectangle because it stretches. The references returned
 * let callers adjust colours, alignment or pivots afterwards.
 */
#include "game/scenes/Prefabs.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game::prefab {

eng::SceneObject& Canvas(eng::World& world, const std::string& name, eng::SceneObject* parent) {
  eng::SceneObject& o = world.CreateObject(name, parent);
  o.SetLayer(5);
  o.AddComponent<eng::Canvas>();
  return o;
}

eng::SceneObject& Element(eng::World& world, eng::SceneObject& parent, const std::string& name,
                          glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  eng::SceneObject& o = world.CreateObject(name, &parent);
  o.SetLayer(5);
  auto& rect = o.AddComponent<eng::RectTransform>();
  // With both anchors on one point the parent's size adds nothing, so sizeDelta is the full size.
  // Anchor {0, 1} with offset {200, -270} lands 200 right of and 270 below the parent's top left
  // corner.
  rect.anchorMin = rect.anchorMax = anchor;
  rect.sizeDelta = size;
  rect.SetAnchoredPosition(offset);
  return o;
}

eng::SceneObject& Panel(eng::World& world, eng::SceneObject& parent, const std::string& name,
                        glm::vec4 color) {
  eng::SceneObject& o = world.CreateObject(name, &parent);
  o.SetLayer(5);
  auto& rect = o.AddComponent<eng::RectTransform>();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  // Added to the span between the anchors, here the whole parent, so zero means exactly its size.
  rect.sizeDelta = {0.0f, 0.0f};
  // Over a notch too, so the screen below never shows around it.
  rect.bleed = true;
  auto& image = o.AddComponent<eng::Image>();
  image.color = color;
  return o;
}

eng::Text& Label(eng::World& world, eng::SceneObject& parent, const std::string& name,
                 const std::string& text, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 int fontSize) {
  eng::SceneObject& o = Element(world, parent, name, anchor, offset, size);
  auto& t = o.AddComponent<eng::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.raycastTarget = false;  // labels never block taps on the track
  return t;
}

eng::Button& Button(eng::World& world, eng::SceneObject& parent, const std::string& name,
                    const std::string& label, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                    glm::vec4 color) {
  eng::SceneObject& o = Element(world, parent, name, anchor, offset, size);
  auto& image = o.AddComponent<eng::Image>();
  image.color = color;
  auto& button = o.AddComponent<eng::Button>();
  // As large as the button, so the text centres over all of it.
  Label(world, o, "Text", label, {0.5f, 0.5f}, {0.0f, 0.0f}, size, 48);
  return button;
}

void OnClick(eng::Button& button, const eng::Component& owner, const std::string& method,
             std::function<void()> call) {
  // `method` is passed on as plain text; nothing here checks that it names what `call` runs.
  button.onClick.Add(owner, method, std::move(call));
}

}  // namespace game::prefab
