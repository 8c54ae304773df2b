/*
 * Turns the world and the preference store into JSON, and finds objects, components and fields by
 * the names that JSON shows. DumpState goes from objects to components, whose fields come through
 * Reflect, which hands a visitor each name with a FieldRef. Lookup takes the same path for one
 * item: FindObject, FindComponent, then FindField, whose FieldRef SetField writes through. Nothing
 * is cached, so every call walks the live world again.
 */
#include "engine/runner/StateDump.h"

#include <charconv>
#include <variant>

#include "engine/core/World.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/RenderSettings.h"
#include "engine/store/PrefStore.h"

namespace eng {
namespace {

nlohmann::json Vec(const glm::vec3& v) {
  return nlohmann::json::array({v.x, v.y, v.z});
}

nlohmann::json DumpComponent(Component& c) {
  nlohmann::json out = {
      {"type", c.TypeName()}, {"enabled", c.enabled()}, {"fields", DumpFields(c)}};
  // A renderer with no shared material gets a null "material", so the key is there for every
  // MeshRenderer.
  if (const auto* r = dynamic_cast<const MeshRenderer*>(&c)) {
    out["material"] = r->sharedMaterial() ? DumpMaterial(*r->sharedMaterial()) : nullptr;
  }
  return out;
}

// DumpState skips objects by this same test, so whatever FindObject returns by serial or by index
// is also in the dump.
bool Named(const SceneObject& o) {
  return !o.isTemplate() && !o.destroyed();
}

// "Path[2]" splits into the path and 2; a name without a trailing index gives nullopt.
std::optional<size_t> TrailingIndex(const std::string& name, std::string& path) {
  if (name.empty() || name.back() != ']') return std::nullopt;
  const size_t open = name.rfind('[');
  // At least one character must stand between the brackets: "A[2]" has open 1 and size 4, and 3 >
  // 3 is false, while "A[]" gives 3 > 2 and is refused.
  if (open == std::string::npos || open + 2 > name.size() - 1) return std::nullopt;
  size_t index = 0;
  const char* first = name.data() + open + 1;
  const char* last = name.data() + name.size() - 1;
  const auto [end, ec] = std::from_chars(first, last, index);
  // The digits must reach the closing bracket, so "A[2x]" and a number too large for size_t count
  // as names without an index.
  if (ec != std::errc() || end != last) return std::nullopt;
  path = name.substr(0, open);
  return index;
}

class JsonVisitor : public FieldVisitor {
 public:
  nlohmann::json out = nlohmann::json::object();

 protected:
  void Visit(const char* name, FieldRef ref) override { out[name] = FieldToJson(ref); }
};

class FindVisitor : public FieldVisitor {
 public:
  explicit FindVisitor(std::string name) : name_(std::move(name)) {}
  std::optional<FieldRef> found;

 protected:
  void Visit(const char* name, FieldRef ref) override {
    // Visit has no way to stop the walk, so the first match is kept and later fields are passed
    // over.
    if (!found && name_ == name) found = ref;
  }

 private:
  std::string name_;
};

}  // namespace

nlohmann::json DumpStore(const PrefStore& store) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& e : store.Entries()) {
    nlohmann::json v;
    if (std::holds_alternative<int>(e.value)) {
      v = {{"type", "int"}, {"value", std::get<int>(e.value)}};
    } else if (std::holds_alternative<float>(e.value)) {
      v = {{"type", "float"}, {"value", std::get<float>(e.value)}};
    } else {
      v = {{"type", "string"}, {"value", std::get<std::string>(e.value)}};
    }
    out[e.key] = v;
  }
  return out;
}

nlohmann::json DumpFields(Component& c) {
  JsonVisitor v;
  c.Reflect(v);
  return v.out;
}

nlohmann::json DumpState(World& world) {
  nlohmann::json objects = nlohmann::json::array();
  for (const auto& o : world.objects()) {
    if (o->isTemplate() || o->destroyed()) continue;
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o->components()) {
      if (!c->destroyed()) comps.push_back(DumpComponent(*c));
    }
    const Transform& t = o->transform();
    objects.push_back({{"id", o->serial()},
                       {"path", o->Path()},
                       {"active", o->activeSelf()},
                       {"activeInHierarchy", o->activeInHierarchy()},
                       {"tag", o->tag()},
                       {"layer", o->layer()},
                       {"position", Vec(t.position())},
                       {"localPosition", Vec(t.localPosition())},
                       {"eulerAngles", Vec(t.eulerAngles())},
                       {"localEulerAngles", Vec(t.localEulerAngles())},
                       {"localScale", Vec(t.localScale())},
                       {"components", comps}});
  }
  nlohmann::json out = {{"scene", {{"index", world.sceneIndex()}, {"name", world.sceneName()}}},
                        {"frame", world.time().frameCount},
                        {"time", world.time().time},
                        {"timeScale", world.time().timeScale}};
  if (auto* settings = world.GetSystem<RenderSettings>())
    out["sky"] = DumpMaterial(settings->sky());
  out["objects"] = std::move(objects);
  return out;
}

nlohmann::json DumpMaterial(const Material& m) {
  nlohmann::json colors = nlohmann::json::object();
  for (const auto& [property, c] : m.colors())
    colors[property] = nlohmann::json::array({c.r, c.g, c.b, c.a});
  return {{"name", m.name()}, {"colors", colors}};
}

SceneObject* FindObject(World& world, const std::string& name) {
  if (name.size() > 1 && name[0] == '#') {
    uint64_t serial = 0;
    const char* last = name.data() + name.size();
    const auto [end, ec] = std::from_chars(name.data() + 1, last, serial);
    if (ec != std::errc() || end != last) return nullptr;
    for (const auto& o : world.objects()) {
      // The search ends at the matching serial even when that object is a template or destroyed;
      // the answer is then nullptr.
      if (o->serial() == serial) return Named(*o) ? o.get() : nullptr;
    }
    return nullptr;
  }
  std::string path;
  const std::optional<size_t> index = TrailingIndex(name, path);
  if (!index) return world.FindPath(name);
  size_t seen = 0;
  for (const auto& o : world.objects()) {
    // The && order matters: seen goes up only on a path match. For "A/B[2]" the first two matches
    // are compared as 0 and 1, and the third, compared as 2, is returned.
    if (Named(*o) && o->Path() == path && seen++ == *index) return o.get();
  }
  return nullptr;
}

Component* FindComponent(SceneObject& object, const std::string& type) {
  for (const auto& c : object.components()) {
    if (!c->destroyed() && type == c->TypeName()) return c.get();
  }
  return nullptr;
}

Component* FindComponent(World& world, const std::string& path, const std::string& type) {
  SceneObject* o = FindObject(world, path);
  return o ? FindComponent(*o, type) : nullptr;
}

std::optional<FieldRef> FindField(Component& c, const std::string& name) {
  const size_t bracket = name.find('[');
  FindVisitor v(name.substr(0, bracket));
  c.Reflect(v);
  if (!v.found) return std::nullopt;
  FieldRef ref = *v.found;
  size_t pos = bracket;
  // Each turn goes one list deeper. For "grid[1][0]" pos is 4 and close is 6, ref becomes element
  // 1, and the '[' at 7 starts the next turn; after "[0]" pos is npos and the loop ends.
  while (pos != std::string::npos && pos < name.size()) {
    const size_t close = name.find(']', pos);
    // The kind is checked on every turn, before ops->size and ops->at treat the field as a list.
    if (close == std::string::npos || ref.kind() != FieldKind::List) return std::nullopt;
    const std::string idx = name.substr(pos + 1, close - pos - 1);
    size_t i = 0;
    try {
      i = std::stoul(idx);
    } catch (...) {
      return std::nullopt;
    }
    if (i >= ref.ops->size(ref.p)) return std::nullopt;
    ref = ref.ops->at(ref.p, i);
    pos = close + 1 < name.size() && name[close + 1] == '[' ? close + 1 : std::string::npos;
  }
  return ref;
}

bool SetField(FieldRef field, const nlohmann::json& value) {
  // Null is caught here for the two reference kinds; for any other kind it goes on to
  // FieldFromJson like the rest.
  if (value.is_null() && field.kind() == FieldKind::Object) {
    return field.ops->setObject(field.p, nullptr);
  }
  if (value.is_null() && field.kind() == FieldKind::Component) {
    return field.ops->setComponent(field.p, nullptr);
  }
  return FieldFromJson(field, value);
}

nlohmann::json ParseValue(const std::string& text) {
  // The false makes a parse error a discarded value instead of an exception. So 3 gives a number,
  // "3" with its quotes gives a string, and door, which is not JSON, comes back as the text door.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return text;
  return j;
}

}  // namespace eng
