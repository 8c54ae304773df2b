/*
 * Turns a level file into a checked LevelData, or into one message that says what is wrong with
 * it. LoadLevelFile reads the text, parses it and hands the JSON to ParseLevel, which counts the
 * placed things and then walks the fields with a Reader. Nested readers share one error string:
 * once it is non-empty, later reads return at once, so the first problem is the one reported.
 * Reads depend on their order, since trackLength and finish become the upper limits of the
 * positions read after them. Duplicate ids and the order of sky zones are checked last, over the
 * whole level.
 */
#include "game/scenes/LevelData.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/scenes/LevelLayout.h"

namespace game {
namespace {

// Reads fields of one JSON object; the first problem is kept with its field path.
class Reader {
 public:
  // Keeps references to the object and to the error string, so both must outlive the reader.
  Reader(const nlohmann::json& j, std::string path, std::string& error)
      : j_(j), path_(std::move(path)), error_(error) {}

  bool ok() const { return error_.empty(); }

  // A key the reader never asked for is most likely a misspelt one.
  void RejectUnknown() {
    // Must run after the last read: known_ fills up as fields are asked for, so an earlier call
    // would refuse valid keys.
    if (!ok()) return;
    for (const auto& item : j_.items()) {
      if (std::find(known_.begin(), known_.end(), item.key()) != known_.end()) continue;
      std::string list;
      for (const auto& k : known_)
        list += (list.empty() ? "\"" : ", \"") + k + "\"";
      error_ = Join(item.key().c_str()) + " is not a known field (known: " + list + ")";
      return;
    }
  }

  // An absent optional key leaves `out` alone, so the struct's default stands. Both limits are
  // inclusive.
  void Number(const char* key, float& out, bool required, float min, float max) {
    if (!ok()) return;
    known_.emplace_back(key);
    auto it = j_.find(key);
    if (it == j_.end()) {
      if (required) Fail(key, "is missing");
      return;
    }
    // NaN would slip through the range test below, because both comparisons are false for it.
    if (!it->is_number() || !std::isfinite(it->get<double>())) return Fail(key, "must be a number");
    const double v = it->get<double>();
    if (v < min || v > max) {
      return Fail(key, "must be from " + Num(min) + " to " + Num(max) + ", not " + Num(v));
    }
    out = static_cast<float>(v);
  }
  void Int(const char* key, int& out, bool required, int min, int max) {
    if (!ok()) return;
    known_.emplace_back(key);
    auto it = j_.find(key);
    if (it == j_.end()) {
      if (required) Fail(key, "is missing");
      return;
    }
    // 2.0 is stored as a floating-point number, so it is refused here rather than rounded.
    if (!it->is_number_integer()) return Fail(key, "must be a whole number");
    // Read wider than int so that 5000000000 fails the range test instead of being cut down to
    // some value that might pass.
    const long long v = it->get<long long>();
    if (v < min || v > max) {
      return Fail(key, "must be from " + std::to_string(min) + " to " + std::to_string(max));
    }
    out = static_cast<int>(v);
  }
  void Text(const char* key, std::string& out, bool required,
            const std::vector<std::string>& allowed = {}) {
    if (!ok()) return;
    known_.emplace_back(key);
    auto it = j_.find(key);
    if (it == j_.end()) {
      if (required) Fail(key, "is missing");
      return;
    }
    if (!it->is_string() || it->get<std::string>().empty()) {
      return Fail(key, "must be a non-empty text");
    }
    // Stored before the allowed list is checked, because the message below quotes it. A refused
    // value therefore stays in `out`, but ParseLevel returns nothing once an error is set.
    out = it->get<std::string>();
    if (allowed.empty()) return;
    for (const auto& a : allowed) {
      if (a == out) return;
    }
    std::string list;
    for (const auto& a : allowed)
      list += (list.empty() ? "\"" : ", \"") + a + "\"";
    Fail(key, "must be one of " + list + ", not \"" + out + "\"");
  }
  void Bool(const char* key, bool& out) {
    if (!ok()) return;
    known_.emplace_back(key);
    auto it = j_.find(key);
    if (it == j_.end()) return;
    if (!it->is_boolean()) return Fail(key, "must be true or false");
    out = it->get<bool>();
  }
  // Has no optional form. On success `out` holds exactly three entries, which the sky code relies
  // on when it indexes 0 to 2.
  void Color(const char* key, std::vector<float>& out) {
    if (!ok()) return;
    known_.emplace_back(key);
    auto it = j_.find(key);
    if (it == j_.end()) return Fail(key, "is missing");
    if (!it->is_array() || it->size() != 3) return Fail(key, "must be [r, g, b]");
    out.clear();
    for (const auto& c : *it) {
      if (!c.is_number() || c.get<double>() < 0 || c.get<double>() > 1) {
        return Fail(key, "must hold three numbers from 0 to 1");
      }
      out.push_back(c.get<float>());
    }
  }
  // Calls `each` with a reader per element of the optional list `key`.
  template <class F>
  void List(const char* key, F&& each) {
    if (!ok()) return;
    known_.emplace_back(key);
    auto it = j_.find(key);
    if (it == j_.end()) return;
    if (!it->is_array()) return Fail(key, "must be a list");
    // Testing ok() here ends the list at the first bad element.
    for (size_t i = 0; i < it->size() && ok(); ++i) {
      const nlohmann::json& e = (*it)[i];
      const std::string where = Join(key) + "[" + std::to_string(i) + "]";
      if (!e.is_object()) {
        error_ = where + " must be an object";
        return;
      }
      // The element's reader writes to the same error string under a longer path: a z of 3 in the
      // third obstacle gives "obstacles[2].z must be from 4 to 100, not 3" when finish is 100.
      Reader r(e, where, error_);
      each(r);
      r.RejectUnknown();
    }
  }

 private:
  static std::string Num(double v) {
    // std::to_string gives six decimals: 100 becomes "100.000000", then "100." and then "100". The
    // point stops the search, so the number's own zeros survive.
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  std::string Join(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
  // Overwrites the message, so callers test ok() first.
  void Fail(const char* key, const std::string& what) { error_ = Join(key) + " " + what; }

  const nlohmann::json& j_;
  std::string path_;
  std::string& error_;
  // Keys asked for so far, whether present or not.
  std::vector<std::string> known_;
};

// Ids name saved keys, so one id twice in a file would share a saved value.
void CheckUniqueIds(const LevelData& d, std::string& error) {
  // One list serves both kinds, so an obstacle and a question mark with the same id clash too. The
  // search is linear: at the limit of 2000 things it makes about two million comparisons.
  std::vector<std::pair<std::string, std::string>> seen;  // id, where
  auto check = [&](const std::string& id, const std::string& where) {
    if (!error.empty()) return;
    for (const auto& [other, at] : seen) {
      if (other == id) {
        error = where + ".id \"" + id + "\" is already used by " + at;
        return;
      }
    }
    seen.emplace_back(id, where);
  };
  for (size_t i = 0; i < d.obstacles.size(); ++i)
    check(d.obstacles[i].id, "obstacles[" + std::to_string(i) + "]");
  for (size_t i = 0; i < d.questionMarks.size(); ++i)
    check(d.questionMarks[i].id, "questionMarks[" + std::to_string(i) + "]");
}

void CheckSkyOrder(const LevelData& d, std::string& error) {
  // Starts at 1, so an empty list or a single zone passes. Equal z values are refused as well as
  // falling ones.
  for (size_t i = 1; i < d.skyZones.size() && error.empty(); ++i) {
    if (d.skyZones[i].z <= d.skyZones[i - 1].z) {
      error = "skyZones[" + std::to_string(i) + "].z must be greater than skyZones[" +
              std::to_string(i - 1) + "].z";
    }
  }
}

// Things placed by the lists of `j`, counted before any is read.
size_t CountObjects(const nlohmann::json& j) {
  size_t n = 0;
  // A new list in the level format must be named here too, or its things escape the limit. A key
  // that is not a list counts nothing here; List reports it later.
  for (const char* key : {"obstacles", "questionMarks", "fires", "dust", "bombZones", "skyZones"}) {
    const auto it = j.find(key);
    if (it != j.end() && it->is_array()) n += it->size();
  }
  return n;
}

// Any exception from the file system or the stream ends in a message, never above the caller.
std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
  try {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      error = path + ": is a directory, not a level file";
      return std::nullopt;
    }
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    // When file_size fails it returns the largest value of its type, so without the `!ec` test a
    // missing file would be reported as too large. It falls through to the open below instead.
    if (!ec && bytes > kMaxLevelFileBytes) {
      error = path + ": the level file is " + std::to_string(bytes) + " bytes; at most " +
              std::to_string(kMaxLevelFileBytes) + " are read";
      return std::nullopt;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
      error = path + ": cannot read the level file";
      return std::nullopt;
    }
    std::ostringstream text;
    // An empty file inserts nothing and leaves an empty text, which the JSON parser then refuses.
    text << f.rdbuf();
    if (f.bad()) {
      error = path + ": cannot read the level file";
      return std::nullopt;
    }
    return text.str();
  } catch (const std::exception& e) {
    error = path + ": cannot read the level file (" + e.what() + ")";
    return std::nullopt;
  }
}

// A car with every part at the top level reaches this far.
constexpr float kMaxFinish = layout::ReachAt(layout::kTopCarLevel);

}  // namespace

std::optional<LevelData> ParseLevel(const nlohmann::json& j, const std::string& source,
                                    std::string& error) {
  // Empty means success, so a message left over from an earlier call would make the reader skip
  // each field.
  error.clear();
  if (!j.is_object()) {
    error = source + ": a level file holds one JSON object";
    return std::nullopt;
  }
  if (const size_t n = CountObjects(j); n > kMaxLevelObjects) {
    error = source + ": the level places " + std::to_string(n) + " things; at most " +
            std::to_string(kMaxLevelObjects) + " are allowed";
    return std::nullopt;
  }
  LevelData d;
  Reader r(j, "", error);
  r.Text("name", d.name, true);
  r.Number("trackLength", d.trackLength, true, 20.0f, 1000.0f);
  r.Number("finish", d.finish, true, 10.0f, 1000.0f);
  // Writing to `error` directly stops the reader as well, because it refers to the same string.
  if (r.ok() && d.finish > d.trackLength) error = "finish must not lie beyond trackLength";
  // The limit is ReachAt(16) = 2 * 5 * 15 + 5 = 155.
  if (r.ok() && d.finish > kMaxFinish) {
    error = "finish must be at most " + std::to_string(static_cast<int>(kMaxFinish)) +
            ", the reach of a car with every part at level 4";
  }
  r.List("obstacles", [&](Reader& e) {
    LevelData::Obstacle o;
    e.Text("id", o.id, true);
    e.Text("type", o.type, true, {"digger", "chain"});
    e.Int("level", o.level, true, 1, 2);
    e.Number("z", o.z, true, kMinPlacementZ, d.finish);
    // A half-read obstacle is pushed as well, but the whole level is dropped when an error is set.
    d.obstacles.push_back(o);
  });
  r.List("questionMarks", [&](Reader& e) {
    LevelData::QuestionMark q;
    e.Text("id", q.id, true);
    e.Text("part", q.part, true, {"wheel", "nitro", "engine", "roller"});
    e.Number("z", q.z, true, kMinPlacementZ, d.finish);
    d.questionMarks.push_back(q);
  });
  for (const auto& spots : {std::pair{"fires", &d.fires}, std::pair{"dust", &d.dust},
                            std::pair{"bombZones", &d.bombZones}}) {
    std::vector<LevelData::Spot>* list = spots.second;
    r.List(spots.first, [&](Reader& e) {
      LevelData::Spot s;
      // Unlike obstacles and question marks, these may stand at the very start or beyond the
      // finish, up to the end of the track.
      e.Number("z", s.z, true, 0.0f, d.trackLength);
      e.Number("x", s.x, false, -20.0f, 20.0f);
      list->push_back(s);
    });
  }
  r.List("skyZones", [&](Reader& e) {
    LevelData::SkyZone z;
    e.Number("z", z.z, true, 0.0f, d.trackLength);
    e.Color("color1", z.color1);
    e.Color("color2", z.color2);
    e.Bool("blur", z.blur);
    d.skyZones.push_back(z);
  });
  r.RejectUnknown();
  if (error.empty()) CheckUniqueIds(d, error);
  if (error.empty()) CheckSkyOrder(d, error);
  if (!error.empty()) {
    error = source + ": " + error;
    return std::nullopt;
  }
  return d;
}

std::optional<LevelData> LoadLevelFile(const std::string& path, std::string& error) {
  const std::optional<std::string> text = ReadFile(path, error);
  if (!text) return std::nullopt;
  // The last argument turns parse exceptions off; bad input comes back as a discarded value
  // instead.
  const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    error = path + ": not valid JSON";
    return std::nullopt;
  }
  return ParseLevel(j, path, error);
}

}  // namespace game
