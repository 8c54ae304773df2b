#include "engine/runner/StateDump.h"

#include <variant>

#include "engine/core/World.h"
#include "engine/store/PrefStore.h"

namespace eng {
namespace {

nlohmann::json Vec(const glm::vec3& v) {
  return nlohmann::json::array({v.x, v.y, v.z});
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
      if (c->destroyed()) continue;
      comps.push_back(
          {{"type", c->TypeName()}, {"enabled", c->enabled()}, {"fields", DumpFields(*c)}});
    }
    objects.push_back({{"path", o->Path()},
                       {"active", o->activeSelf()},
                       {"activeInHierarchy", o->activeInHierarchy()},
                       {"tag", o->tag()},
                       {"layer", o->layer()},
                       {"position", Vec(o->transform().position())},
                       {"localPosition", Vec(o->transform().localPosition())},
                       {"components", comps}});
  }
  return {{"scene", {{"index", world.sceneIndex()}, {"name", world.sceneName()}}},
          {"frame", world.time().frameCount},
          {"time", world.time().time},
          {"objects", objects}};
}

Component* FindComponent(World& world, const std::string& path, const std::string& type) {
  SceneObject* o = world.FindPath(path);
  if (!o) return nullptr;
  for (const auto& c : o->components()) {
    if (!c->destroyed() && type == c->TypeName()) return c.get();
  }
  return nullptr;
}

std::optional<FieldRef> FindField(Component& c, const std::string& name) {
  const size_t bracket = name.find('[');
  FindVisitor v(name.substr(0, bracket));
  c.Reflect(v);
  if (!v.found) return std::nullopt;
  FieldRef ref = *v.found;
  size_t pos = bracket;
  while (pos != std::string::npos && pos < name.size()) {
    const size_t close = name.find(']', pos);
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

}  // namespace eng
