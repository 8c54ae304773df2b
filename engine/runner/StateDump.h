#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace eng {

class Component;
class PrefStore;
class World;

// The store as a JSON object: key -> {"type": "int"|"float"|"string", "value": ...}.
nlohmann::json DumpStore(const PrefStore& store);
// Scene index and name, time, and every object with its components' reflected fields.
nlohmann::json DumpState(World& world);
// Every reflected field of one component.
nlohmann::json DumpFields(Component& c);

// A component on the object at `path` by type name; nullptr when there is none.
Component* FindComponent(World& world, const std::string& path, const std::string& type);
// A reflected field by name, with optional list indices: "wheels[2]".
std::optional<FieldRef> FindField(Component& c, const std::string& name);

}  // namespace eng
