#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace eng {

class Component;
class Material;
class PrefStore;
class SceneObject;
class World;

// The store as a JSON object: key -> {"type": "int"|"float"|"string", "value": ...}.
nlohmann::json DumpStore(const PrefStore& store);
// Scene index and name, time, and every object with its components' reflected fields.
nlohmann::json DumpState(World& world);
// Every reflected field of one component.
nlohmann::json DumpFields(Component& c);

// A material's name and colour properties.
nlohmann::json DumpMaterial(const Material& m);

// The object a script names: "A/B/C" (the first with that path), "A/B/C[2]" (the third with
// that path, in creation order) or "#12" (by serial, as dump-state shows it). Templates and
// destroyed objects are never named; nullptr when nothing matches.
SceneObject* FindObject(World& world, const std::string& name);
// A component on that object by type name; nullptr when there is none.
Component* FindComponent(SceneObject& object, const std::string& type);
Component* FindComponent(World& world, const std::string& path, const std::string& type);
// A reflected field by name, with optional list indices: "wheels[2]".
std::optional<FieldRef> FindField(Component& c, const std::string& name);
// Writes a value as set-field does: null clears a reference, anything else goes through the
// field's own conversion. False when the value does not fit.
bool SetField(FieldRef field, const nlohmann::json& value);
// A value typed by a person: JSON when it parses (3, true, [1,2,3]), else the text itself.
nlohmann::json ParseValue(const std::string& text);

}  // namespace eng
