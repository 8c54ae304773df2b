/*
 * Recordings are written as JSON text and read back with every field checked before it is used.
 * Save turns frame-time runs and events into compact arrays, and Load reads the file and hands its
 * text to Parse. The checking helpers throw BadField with the path of the offending field, and
 * Parse catches it and returns it as a message. Load and Parse return an empty string on success
 * and change the caller's Recording only then. What EventToJson writes and what EventFromJson
 * expects must change together.
 */
#include "engine/input/Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "engine/core/OutputFile.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Parse accepts only this number, so a change to the layout that older readers would misread needs
// a new one.
constexpr int kFormat = 1;

using Kind = RecordedEvent::Kind;

// These names are what the file holds: EventToJson writes them and EventFromJson looks them up, so
// renaming one makes existing recordings unreadable.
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

// An event is a flat array: kind, frame, then the values of its kind. The braced inserts append
// each value as its own element, so a pointer event has 2 + 4 = 6 elements, the count
// EventFromJson demands.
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
      // Screen events keep their width and height in position.
      out.insert(out.end(), {e.position.x, e.position.y});
      break;
    case Kind::Time:
      // Time events keep the paused flag in down.
      out.insert(out.end(), {e.down, e.timeScale});
      break;
    case Kind::Action:
      out.push_back(e.action);
      break;
  }
  return out;
}

// One field of a recording that is missing, of the wrong type or out of range.
class BadField : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Marked noreturn because callers go on to use the value they have just checked.
[[noreturn]] void Bad(const std::string& field, const std::string& what) {
  throw BadField(field + " " + what);
}

// Stream formatting keeps small and large limits short in messages: 0.000001 prints as 1e-06,
// where std::to_string would give fixed decimals.
std::string NumberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// `key` of `object`, which is called `parent` ("" for the top).
const nlohmann::json& At(const nlohmann::json& object, const char* key,
                         const std::string& parent = "") {
  // A key that is present with a null value passes, so optional fields must still be written as
  // null. The result refers into object and lives no longer than it does.
  const auto it = object.find(key);
  if (it == object.end()) Bad(parent.empty() ? key : parent + "." + key, "is missing");
  return *it;
}

// A whole number from lo to hi (0 <= hi); a fraction, even 2.0, is not one.
long long Whole(const nlohmann::json& j, const std::string& field, long long lo, long long hi) {
  bool ok = false;
  long long v = 0;
  // Unsigned values are compared before conversion, since a number above the signed 64-bit range
  // would wrap: 18446744073709551615 would become -1 and could pass a range that allows negatives.
  // The parser stores negative numbers as signed, and they take the second branch.
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    ok = u <= static_cast<uint64_t>(hi);
    if (ok) v = static_cast<long long>(u);
  } else if (j.is_number_integer()) {
    v = j.get<int64_t>();
    ok = true;
  }
  if (!ok || v < lo || v > hi) {
    Bad(field, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  }
  return v;
}

float Real(const nlohmann::json& j, const std::string& field, double lo, double hi) {
  // Anything that is not a number becomes NaN, which fails both comparisons, so the one negated
  // test refuses wrong types and values out of range. The check is done in double, before
  // narrowing to float.
  const double v = j.is_number() ? j.get<double>() : std::nan("");
  if (!(v >= lo && v <= hi)) {
    Bad(field, "must be a number from " + NumberText(lo) + " to " + NumberText(hi));
  }
  return static_cast<float>(v);
}

bool Bool(const nlohmann::json& j, const std::string& field) {
  if (!j.is_boolean()) Bad(field, "must be true or false");
  return j.get<bool>();
}

std::string Text(const nlohmann::json& j, const std::string& field) {
  if (!j.is_string()) Bad(field, "must be a text");
  return j.get<std::string>();
}

std::optional<std::string> OptionalText(const nlohmann::json& j, const std::string& field) {
  if (j.is_null()) return std::nullopt;
  if (!j.is_string()) Bad(field, "must be a text or null");
  return j.get<std::string>();
}

// Callers index the result directly, and reading a const JSON array past its end is undefined, so
// the exact size has to be established first.
const nlohmann::json& List(const nlohmann::json& j, const std::string& field, size_t size) {
  if (!j.is_array() || j.size() != size) {
    Bad(field, "must be a list of " + std::to_string(size) + " values");
  }
  return j;
}

// Screen and pointer positions in pixels.
constexpr double kMaxScreen = 16384;
// Applied on both sides of zero, so a pointer outside the window still loads.
constexpr double kMaxPosition = 1e6;
// Half a year of frames at 60 a second: any real session, and the frame number fits a long.
constexpr long long kMaxFrames = 1000000000;
// Within the window's own range of --dt.
constexpr double kMinDt = 0.000001;
// 256 shifted left by 20 is 268435456 bytes; ReadFile shifts it back to print 256 MiB.
constexpr size_t kMaxBytes = 256u << 20;

// The lower bound of 1 refuses empty and negative screens.
glm::vec2 Size(const nlohmann::json& x, const nlohmann::json& y, const std::string& field) {
  return {Real(x, field + ".width", 1, kMaxScreen), Real(y, field + ".height", 1, kMaxScreen)};
}

// Events run in frame order, from `first` to the frame after the last.
RecordedEvent EventFromJson(const nlohmann::json& j, const std::string& field, long first,
                            long frames) {
  // Emptiness is checked first because the kind in element 0 decides how long the list must be.
  if (!j.is_array() || j.empty()) Bad(field, "must be a list that starts with the kind");
  RecordedEvent e;
  const std::string kind = Text(j[0], field + ".kind");
  // Sizes count the kind and the frame too. A new kind needs a row here, or its elements would be
  // read without a length check.
  constexpr std::pair<Kind, size_t> kSizes[] = {
      {Kind::Pointer, 6}, {Kind::Key, 4}, {Kind::Screen, 4}, {Kind::Time, 4}, {Kind::Action, 3}};
  const auto named = std::find_if(std::begin(kKindNames), std::end(kKindNames),
                                  [&kind](const auto& k) { return kind == k.second; });
  if (named == std::end(kKindNames)) Bad(field + ".kind", "'" + kind + "' is no kind of event");
  e.kind = named->first;
  for (const auto& [k, size] : kSizes) {
    if (k == e.kind) List(j, field, size);
  }
  // first is the frame of the event before, so several events may share a frame but none may go
  // back. After an event at frame 7 of a 10-frame recording, 7 to 10 are accepted and 6 is
  // refused.
  e.frame = static_cast<long>(Whole(j[1], field + ".frame", first, frames));
  switch (e.kind) {
    case Kind::Pointer:
      e.finger = static_cast<int>(Whole(j[2], field + ".finger", 0, Input::kMaxFingers - 1));
      e.position = {Real(j[3], field + ".x", -kMaxPosition, kMaxPosition),
                    Real(j[4], field + ".y", -kMaxPosition, kMaxPosition)};
      e.down = Bool(j[5], field + ".down");
      break;
    case Kind::Key:
      // Lookup ignores case. The "?" that KeyName gives for a key without a name is refused here.
      if (!KeyFromName(Text(j[2], field + ".key"), e.key)) Bad(field + ".key", "names no key");
      e.down = Bool(j[3], field + ".down");
      break;
    case Kind::Screen:
      e.position = Size(j[2], j[3], field);
      break;
    case Kind::Time:
      e.down = Bool(j[2], field + ".paused");
      e.timeScale = Real(j[3], field + ".scale", 0, kMaxTimeScale);
      break;
    case Kind::Action:
      e.action = Text(j[2], field + ".action");
      break;
  }
  return e;
}

// Each entry as DumpStore writes it, with a value its type can hold.
nlohmann::json StoreFromJson(const nlohmann::json& j) {
  // The values are checked and dropped, and the object is returned as it was read, including any
  // further members of an entry.
  if (!j.is_object()) Bad("store", "must be an object");
  for (const auto& [key, entry] : j.items()) {
    // Dumping the key quotes and escapes it, so a key with quotes or line breaks still gives a
    // one-line message.
    const std::string field = "store[" + nlohmann::json(key).dump() + "]";
    if (!entry.is_object()) Bad(field, "must be an object with a type and a value");
    const std::string type = Text(At(entry, "type", field), field + ".type");
    const nlohmann::json& value = At(entry, "value", field);
    if (type == "int") {
      // An int of 2147483648, one past the largest, is refused here instead of being narrowed
      // later.
      Whole(value, field + ".value", std::numeric_limits<int>::min(),
            std::numeric_limits<int>::max());
    } else if (type == "float") {
      Real(value, field + ".value", -std::numeric_limits<float>::max(),
           std::numeric_limits<float>::max());
    } else if (type == "string") {
      Text(value, field + ".value");
    } else {
      Bad(field + ".type", "must be int, float or string");
    }
  }
  return j;
}

// Keeps an absent text (null) apart from an empty one (""); OptionalText reads both back the same
// way.
nlohmann::json Optional(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// The file's text; "" or why it cannot be had.
std::string ReadFile(const std::string& path, std::string& text) {
  // The error_code overloads report failures here without throwing.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return "cannot read the recording '" + path + "'";
  // A directory or pipe has no file size to rely on, so it is turned away before file_size.
  if (!std::filesystem::is_regular_file(status)) {
    return "cannot read the recording '" + path + "': it is not a file";
  }
  const auto size = std::filesystem::file_size(path, ec);
  // Checked before the buffer is allocated, so a huge file costs no memory.
  if (ec || size > kMaxBytes) {
    return "the recording '" + path + "' is larger than " + std::to_string(kMaxBytes >> 20) +
           " MiB";
  }
  try {
    // Binary mode keeps the bytes read equal to the file size where text mode would translate line
    // endings. If the file has shrunk since, the read fails and the general message is returned;
    // so does a failed allocation, through the catch.
    std::ifstream f(path, std::ios::binary);
    text.assign(size, '\0');
    if (f && f.read(text.data(), static_cast<std::streamsize>(size))) return "";
  } catch (const std::exception&) {
  }
  return "cannot read the recording '" + path + "'";
}

}  // namespace

// Stores runs of equal frame times, compared exactly. Times 0.5, 0.5, 0.25, 0.5 become (0.5, 2),
// (0.25, 1), (0.5, 1): a value that returns starts a new run, which keeps the order.
void Recording::AddFrame(float frameTime) {
  if (!frameTimes.empty() && frameTimes.back().first == frameTime) {
    ++frameTimes.back().second;
  } else {
    frameTimes.emplace_back(frameTime, 1);
  }
}

// Sums the run lengths; frameTimes.size() would count runs, not frames.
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
  // The braced pairs that start with a string become members of an object, while screen becomes a
  // two-number array. Members come out sorted by key, not in the order listed here.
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
    // Only a list of lists is spread over lines, which means frameTimes and events. The screen
    // array and empty lists are written on one line like any plain value.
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
  // The text is complete before the file is touched, so an exception from dump, as for a string
  // that is not valid UTF-8, leaves an existing file as it was.
  return OutputFile::Write(path, "the recording", f.str());
}

std::string Recording::Load(const std::string& path, Recording& out) {
  std::string text;
  if (std::string error = ReadFile(path, text); !error.empty()) return error;
  return Parse(text, path, out);
}

std::string Recording::Parse(const std::string& text, const std::string& name, Recording& out) {
  // With exceptions turned off, a syntax error gives a discarded value, tested on the next line.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return "the recording '" + name + "' is not JSON";
  const auto format = j.find("format");
  // Tested before the other fields so that another format gets its own message and is not reported
  // as damaged.
  if (format == j.end() || *format != kFormat) {
    return "the recording '" + name + "' has a format this version cannot read";
  }
  try {
    // Filled separately and moved into out at the end, so a bad field halfway through leaves the
    // caller's Recording unchanged.
    Recording r;
    r.version = Text(At(j, "version"), "version");
    r.seed = static_cast<uint32_t>(Whole(At(j, "seed"), "seed", 0, UINT32_MAX));
    r.dt = Real(At(j, "dt"), "dt", kMinDt, 1);
    const nlohmann::json& screen = List(At(j, "screen"), "screen", 2);
    r.screen = Size(screen[0], screen[1], "screen");
    // At has to come first: it proves the key exists, and operator[] on a const object with a
    // missing key is undefined.
    if (!At(j, "scene").is_null()) r.scene = static_cast<int>(Whole(j["scene"], "scene", 0, 9999));
    r.remoteConfig = OptionalText(At(j, "remoteConfig"), "remoteConfig");
    r.adConfig = OptionalText(At(j, "adConfig"), "adConfig");
    r.store = StoreFromJson(At(j, "store"));
    const nlohmann::json& times = At(j, "frameTimes");
    if (!times.is_array()) Bad("frameTimes", "must be a list");
    // Checked after each run, so the sum never passes twice kMaxFrames. Once the loop ends it is
    // at most kMaxFrames, which fits the long it is converted to below.
    long long total = 0;
    for (size_t i = 0; i < times.size(); ++i) {
      const std::string field = "frameTimes[" + std::to_string(i) + "]";
      const nlohmann::json& run = List(times[i], field, 2);
      // A single frame may last 0 seconds, although dt itself may not be 0.
      const float frameTime = Real(run[0], field + ".dt", 0, 1);
      const long frames = static_cast<long>(Whole(run[1], field + ".frames", 1, kMaxFrames));
      total += frames;
      if (total > kMaxFrames)
        Bad(field, "takes the recording past " + NumberText(kMaxFrames) + " frames");
      r.frameTimes.emplace_back(frameTime, frames);
    }
    const nlohmann::json& events = At(j, "events");
    if (!events.is_array()) Bad("events", "must be a list");
    r.events.reserve(events.size());
    // Carries each event's frame forward as the lower bound of the next; the first event may be at
    // frame 0.
    long last = 0;
    for (size_t i = 0; i < events.size(); ++i) {
      r.events.push_back(EventFromJson(events[i], "events[" + std::to_string(i) + "]", last,
                                       static_cast<long>(total)));
      last = r.events.back().frame;
    }
    out = std::move(r);
  } catch (const BadField& e) {
    return "the recording '" + name + "' is damaged: " + e.what();
  }
  return "";
}

}  // namespace eng
