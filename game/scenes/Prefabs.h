#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {
class Component;
class World;
}  // namespace eng

namespace game::prefab {

// A screen-space canvas root of 1080 x 1920 reference pixels.
eng::SceneObject& Canvas(eng::World& world, const std::string& name,
                         eng::SceneObject* parent = nullptr);
// An interface element: anchored at `anchor` (fractions of the parent), centred at `offset`
// pixels from it, `size` pixels large.
eng::SceneObject& Element(eng::World& world, eng::SceneObject& parent, const std::string& name,
                          glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
// A full-size panel with a background colour, reaching over a notch too.
eng::SceneObject& Panel(eng::World& world, eng::SceneObject& parent, const std::string& name,
                        glm::vec4 color);
eng::Text& Label(eng::World& world, eng::SceneObject& parent, const std::string& name,
                 const std::string& text, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                 int fontSize = 56);
// A button with a background image and a centred label child named "Text".
eng::Button& Button(eng::World& world, eng::SceneObject& parent, const std::string& name,
                    const std::string& label, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                    glm::vec4 color);
// Binds a click to a component's method; the binding dies with the component.
void OnClick(eng::Button& button, const eng::Component& owner, const std::string& method,
             std::function<void()> call);

}  // namespace game::prefab
