#include "engine/input/Recording.h"

#include <fstream>
#include <sstream>

#include "engine/core/OutputFile.h"

namespace eng {
namespace {

constexpr int kFormat = 1;

using Kind = RecordedEvent::Kind;

constexpr std::pair<Kind, const char*> kKindNames[] = {
    {Kind::Pointer, "pointer"}, {Kind::Key, "key"},       {Kind::Screen, "screen"},
    {Kind::Time, "time"},       {Kind::Action, "action"},
};

const char* KindName(Kind kind) {
  for (const auto& [k, name] : kKindNames) {
    if (k == kind) return name;
  }
  return "?";
}

nlohmann::json EventToJson(const RecordedEvent& e) {
  nlohmann::json out = nlohmann::json::array({KindName(e.kind), e.frame});
  switch (e.kind) {
    case Kind::Pointer:
      out.insert(out.end(), {e.finger, e.position.x, e.position.y, e.down});
      break;
    case Kind::Key:
      out.insert(out.end(), {KeyName(e.key), e.down});
      break;
    case Kind::Screen:
      out.insert(out.end(), {e.position.x, e.position.y});
      break;
    case Kind::Time:
      out.insert(out.end(), {e.down, e.timeScale});
      break;
    case Kind::Action:
      out.push_back(e.action);
      break;
  }
  return out;
}

// Throws nlohmann's exceptions for a wrong shape; Load turns them into its message.
RecordedEvent EventFromJson(const nlohmann::json& j) {
  RecordedEvent e;
  const std::string kind = j.at(0).get<std::string>();
  e.frame = j.at(1).get<long>();
  if (e.frame < 0) throw std::invalid_argument("an event before the first frame");
  if (kind == "pointer") {
    e.kind = Kind::Pointer;
    e.finger = j.at(2).get<int>();
    e.position = {j.at(3).get<float>(), j.at(4).get<float>()};
    e.down = j.at(5).get<bool>();
  } else if (kind == "key") {
    e.kind = Kind::Key;
    if (!KeyFromName(j.at(2).get<std::string>(), e.key)) throw std::invalid_argument("a bad key");
    e.down = j.at(3).get<bool>();
  } else if (kind == "screen") {
    e.kind = Kind::Screen;
    e.position = {j.at(2).get<float>(), j.at(3).get<float>()};
  } else if (kind == "time") {
    e.kind = Kind::Time;
    e.down = j.at(2).get<bool>();
    e.timeScale = j.at(3).get<float>();
  } else if (kind == "action") {
    e.kind = Kind::Action;
    e.action = j.at(2).get<std::string>();
  } else {
    throw std::invalid_argument("an event of unknown kind '" + kind + "'");
  }
  return e;
}

nlohmann::json Optional(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

std::optional<std::string> OptionalText(const nlohmann::json& j) {
  if (j.is_null()) return std::nullopt;
  return j.get<std::string>();
}

}  // namespace

void Recording::AddFrame(float frameTime) {
  if (!frameTimes.empty() && frameTimes.back().first == frameTime) {
    ++frameTimes.back().second;
  } else {
    frameTimes.emplace_back(frameTime, 1);
  }
}

long Recording::frameCount() const {
  long n = 0;
  for (const auto& [dt, frames] : frameTimes)
    n += frames;
  return n;
}

std::string Recording::Save(const std::string& path) const {
  nlohmann::json times = nlohmann::json::array();
  for (const auto& [frameTime, frames] : frameTimes)
    times.push_back({frameTime, frames});
  nlohmann::json list = nlohmann::json::array();
  for (const RecordedEvent& e : events)
    list.push_back(EventToJson(e));
  const nlohmann::json out = {{"format", kFormat},
                              {"version", version},
                              {"seed", seed},
                              {"dt", dt},
                              {"screen", {screen.x, screen.y}},
                              {"scene", scene ? nlohmann::json(*scene) : nlohmann::json(nullptr)},
                              {"remoteConfig", Optional(remoteConfig)},
                              {"adConfig", Optional(adConfig)},
                              {"store", store},
                              {"frameTimes", times},
                              {"events", list}};
  std::ostringstream f;
  // One setting, frame-time run or event a line: long sessions stay readable and diffable.
  f << "{\n";
  bool first = true;
  for (const auto& [key, value] : out.items()) {
    f << (first ? "" : ",\n") << nlohmann::json(key).dump() << ": ";
    first = false;
    if (!value.is_array() || value.empty() || !value[0].is_array()) {
      f << value.dump();
      continue;
    }
    f << "[\n";
    for (size_t i = 0; i < value.size(); ++i)
      f << "  " << value[i].dump() << (i + 1 < value.size() ? ",\n" : "\n");
    f << "]";
  }
  f << "\n}\n";
  return OutputFile::Write(path, "the recording", f.str());
}

std::string Recording::Load(const std::string& path, Recording& out) {
  std::ifstream f(path);
  if (!f) return "cannot read the recording '" + path + "'";
  const nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "the recording '" + path + "' is not JSON";
  try {
    if (j.at("format").get<int>() != kFormat) {
      return "the recording '" + path + "' has a format this version cannot read";
    }
    Recording r;
    r.version = j.at("version").get<std::string>();
    r.seed = j.at("seed").get<uint32_t>();
    r.dt = j.at("dt").get<float>();
    r.screen = {j.at("screen").at(0).get<float>(), j.at("screen").at(1).get<float>()};
    if (!j.at("scene").is_null()) r.scene = j.at("scene").get<int>();
    r.remoteConfig = OptionalText(j.at("remoteConfig"));
    r.adConfig = OptionalText(j.at("adConfig"));
    r.store = j.at("store");
    if (!r.store.is_object()) throw std::invalid_argument("the store is not an object");
    for (const auto& t : j.at("frameTimes")) {
      const float frameTime = t.at(0).get<float>();
      const long frames = t.at(1).get<long>();
      if (!(frameTime >= 0.0f && frameTime <= 1.0f) || frames < 1) {
        throw std::invalid_argument("a bad frame time");
      }
      r.frameTimes.emplace_back(frameTime, frames);
    }
    long last = 0;
    for (const auto& e : j.at("events")) {
      r.events.push_back(EventFromJson(e));
      if (r.events.back().frame < last) throw std::invalid_argument("events out of order");
      last = r.events.back().frame;
    }
    out = std::move(r);
  } catch (const std::exception& e) {
    return "the recording '" + path + "' is damaged: " + e.what();
  }
  return "";
}

}  // namespace eng
