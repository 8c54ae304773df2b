/*
 * Runs text scripts of one command per line against a World, to drive the game and check its
 * state. The constructor registers the commands under their names; Parse splits each line into
 * tokens, checks the command, its argument count and any load-time check, and keeps the result;
 * Run then calls the handlers in order with a shared ScenarioContext. A handler reports failure by
 * throwing, which Run turns into a message with the script name and line, and RunForExit into an
 * exit code. Commands must therefore be registered before a script that uses them is parsed.
 */
#include "engine/runner/Scenario.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/NumberArg.h"
#include "engine/core/OutputFile.h"
#include "engine/core/StopFlag.h"
#include "engine/core/World.h"
#include "engine/runner/StateDump.h"
#include "engine/store/PrefStore.h"

namespace eng {
namespace {

// Numbers match within 0.0001 of the expected value's size, and never tighter than 0.0001: 250
// accepts 249.975 to 250.025, 0.5 accepts 0.4999 to 0.5001. This lets a float match the decimal
// written in the script. Arrays of equal length apply the same rules to each element; objects are
// compared exactly.
bool Matches(const nlohmann::json& actual, const nlohmann::json& expected) {
  if (actual.is_number() && expected.is_number()) {
    const double a = actual.get<double>(), e = expected.get<double>();
    return std::fabs(a - e) <= 1e-4 * std::max(1.0, std::fabs(e));
  }
  if (actual.is_array() && expected.is_array() && actual.size() == expected.size()) {
    for (size_t i = 0; i < actual.size(); ++i) {
      if (!Matches(actual[i], expected[i])) return false;
    }
    return true;
  }
  // Text is compared with the JSON spelling of an expected value that is not a string, so a stored
  // "12" matches an expected 12.
  if (actual.is_string() && !expected.is_string())
    return actual.get<std::string>() == expected.dump();
  return actual == expected;
}

// The first argument, when given, is the file to write; otherwise the text goes to standard output
// and is flushed here so that a failed write shows up at this command. Both failures throw
// OutputError, which Run tells apart from a failed check.
void WriteJson(const nlohmann::json& j, const std::vector<std::string>& args, const char* what) {
  if (args.empty()) {
    std::cout << j.dump(2) << std::endl;
    if (std::string error = FlushStandardOutput(); !error.empty()) throw OutputError(error);
    return;
  }
  if (std::string error = OutputFile::Write(args[0], what, j.dump(2) + '\n'); !error.empty()) {
    throw OutputError(error);
  }
}

SceneObject& ObjectAt(World& world, const std::string& name) {
  SceneObject* o = FindObject(world, name);
  if (!o) throw ScenarioError("no object at '" + name + "'");
  return *o;
}

bool BoolArg(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  throw ScenarioError("expected true or false, not '" + s + "'");
}

// A reflected field, or the component's own enabled flag when it reflects none by that name.
struct FieldTarget {
  Component* component = nullptr;
  std::optional<FieldRef> field;

  nlohmann::json Get() const {
    return field ? FieldToJson(*field) : nlohmann::json(component->enabled());
  }
  bool Set(const nlohmann::json& value) const {
    // With no reflected field the target is the enabled flag, which takes only a JSON boolean;
    // returning false makes set-field report the value as refused.
    if (!field) {
      if (!value.is_boolean()) return false;
      component->SetEnabled(value.get<bool>());
      return true;
    }
    return SetField(*field, value);
  }
};

FieldTarget ResolveField(World& world, const std::string& path, const std::string& field) {
  // Only the first dot splits: "Text.fontSize" gives the type Text and the field fontSize, and any
  // later dot stays in the field name.
  const size_t dot = field.find('.');
  if (dot == std::string::npos) {
    throw ScenarioError("a field is named Component.field, not '" + field + "'");
  }
  const std::string type = field.substr(0, dot);
  const std::string name = field.substr(dot + 1);
  Component* c = FindComponent(ObjectAt(world, path), type);
  if (!c) throw ScenarioError("no " + type + " on the object at '" + path + "'");
  FieldTarget target{c, FindField(*c, name)};
  // An absent field is an error unless its name is "enabled", the one case FieldTarget serves
  // without a field. A reflected field called enabled is found first and wins.
  if (!target.field && name != "enabled") {
    throw ScenarioError(type + " has no field '" + name + "'");
  }
  return target;
}

// Keeps the stored type, so an int stays a whole number in messages; a missing key becomes JSON
// null instead of an error.
nlohmann::json StoreValue(const PrefStore& store, const std::string& key) {
  auto v = store.Read(key);
  if (!v) return nullptr;
  if (std::holds_alternative<int>(*v)) return std::get<int>(*v);
  if (std::holds_alternative<float>(*v)) return std::get<float>(*v);
  return std::get<std::string>(*v);
}

using Args = CommandTable::Args;

// Runs twice for a script line: as the load check, so that a bad scale stops the script before its
// first frame, and again in the handler to get the value.
float TimeScaleArg(const Args& a) {
  const float scale = Scenario::Float(a[0], "the time scale");
  if (!ValidTimeScale(scale)) {
    throw ScenarioError("the time scale must be from 0 to " +
                        std::to_string(static_cast<int>(kMaxTimeScale)) + ", not '" + a[0] + "'");
  }
  return scale;
}

// Frame counts a script may ask for: far beyond any run, inside a long (32 bits in the browser).
constexpr long kMaxFrames =
    static_cast<long>(std::min<long long>(1'000'000'000'000, std::numeric_limits<long>::max()));

void AddTimeCommands(CommandTable& s) {
  s.AddCommand("frames", 1, 1, "frames N", [](ScenarioContext& ctx, const Args& a) {
    ctx.advanceFrames(WholeArg(a[0], "the frame count", 0, kMaxFrames));
  });
  s.AddCommand("seconds", 1, 1, "seconds S", [](ScenarioContext& ctx, const Args& a) {
    const double s = NumberArg(a[0], "the seconds");
    if (s < 0) throw ScenarioError("the seconds must not be negative");
    // Enough fixed frames to cover S seconds of game time at the current time scale.
    const double scale = ctx.world.time().timeScale;
    // Game time per frame grows with the scale; at scale 0 it would be 0 and the division below
    // would have no usable result, so a paused game counts unscaled frames.
    const double perFrame = static_cast<double>(ctx.dt) * (scale > 0 ? scale : 1.0);
    // Rounds up to whole frames: with dt 0.25, 1.1 seconds is 4.4 and gives 5 frames, and 1 second
    // at scale 2 gives 2. The small subtraction keeps rounding noise just above a whole number
    // from adding a frame.
    const double frames = std::ceil(s / perFrame - 1e-9);
    // Compared as a double first, since converting a value too large for a long is undefined.
    if (frames > static_cast<double>(kMaxFrames))
      throw ScenarioError("the seconds must cover at most 1e12 frames");
    ctx.advanceFrames(static_cast<long>(frames));
  });
  s.AddCommand("time-scale", 1, 1, "time-scale S", [](ScenarioContext& ctx, const Args& a) {
    ctx.world.time().timeScale = TimeScaleArg(a);
  });
  s.AddCommand("echo", 0, 64, "echo TEXT...", [](ScenarioContext&, const Args& a) {
    std::string line;
    for (const auto& s : a)
      line += (line.empty() ? "" : " ") + s;
    std::cout << line << std::endl;
  });
  s.AddCommand("quit", 0, 0, "quit", [](ScenarioContext& ctx, const Args&) { ctx.quit = true; });
}

void AddStoreCommands(CommandTable& s) {
  s.AddCommand("dump-store", 0, 1, "dump-store [FILE]", [](ScenarioContext& ctx, const Args& a) {
    WriteJson(DumpStore(ctx.world.store()), a, "the store dump");
  });
  s.AddCommand("check-store", 2, 2, "check-store KEY EXPECTED",
               [](ScenarioContext& ctx, const Args& a) {
                 const nlohmann::json actual = StoreValue(ctx.world.store(), a[0]);
                 if (!Matches(actual, ParseValue(a[1]))) {
                   throw ScenarioError("check failed: store \"" + a[0] + "\": expected " + a[1] +
                                       ", actual " + actual.dump());
                 }
               });
  s.AddCommand("set-store", 3, 3, "set-store int|float|string KEY VALUE",
               [](ScenarioContext& ctx, const Args& a) {
                 PrefStore& s = ctx.world.store();
                 if (a[0] == "int") {
                   s.SetInt(a[1], static_cast<int>(WholeArg(a[2], "the int value",
                                                            std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max())));
                 } else if (a[0] == "float") {
                   s.SetFloat(a[1], Scenario::Float(a[2], "the value"));
                 } else if (a[0] == "string") {
                   s.SetString(a[1], a[2]);
                 } else {
                   throw ScenarioError("the type is int, float or string, not '" + a[0] + "'");
                 }
               });
}

void AddObjectCommands(CommandTable& s) {
  s.AddCommand("dump-state", 0, 1, "dump-state [FILE]", [](ScenarioContext& ctx, const Args& a) {
    WriteJson(DumpState(ctx.world), a, "the state dump");
  });
  s.AddCommand("check-field", 3, 3, "check-field OBJECT_PATH Component.field EXPECTED",
               [](ScenarioContext& ctx, const Args& a) {
                 const nlohmann::json actual = ResolveField(ctx.world, a[0], a[1]).Get();
                 if (!Matches(actual, ParseValue(a[2]))) {
                   throw ScenarioError("check failed: " + a[0] + " " + a[1] + ": expected " + a[2] +
                                       ", actual " + actual.dump());
                 }
               });
  s.AddCommand("set-field", 3, 3, "set-field OBJECT_PATH Component.field VALUE",
               [](ScenarioContext& ctx, const Args& a) {
                 if (!ResolveField(ctx.world, a[0], a[1]).Set(ParseValue(a[2]))) {
                   throw ScenarioError("cannot set " + a[1] + " to " + a[2]);
                 }
               });
  s.AddCommand("check-scene", 1, 1, "check-scene BUILD_INDEX",
               [](ScenarioContext& ctx, const Args& a) {
                 const long want = WholeArg(a[0], "the build index", 0, 1'000'000);
                 if (ctx.world.sceneIndex() != want) {
                   throw ScenarioError("check failed: scene: expected " + a[0] + ", actual " +
                                       std::to_string(ctx.world.sceneIndex()) + " (" +
                                       ctx.world.sceneName() + ")");
                 }
               });
  s.AddCommand("set-active", 2, 2, "set-active OBJECT_PATH true|false",
               [](ScenarioContext& ctx, const Args& a) {
                 const bool active = BoolArg(a[1]);
                 ObjectAt(ctx.world, a[0]).SetActive(active);
               });
  s.AddCommand("check-active", 2, 2, "check-active OBJECT_PATH true|false",
               [](ScenarioContext& ctx, const Args& a) {
                 const bool want = BoolArg(a[1]);
                 const bool actual = ObjectAt(ctx.world, a[0]).activeInHierarchy();
                 if (actual != want) {
                   throw ScenarioError("check failed: " + a[0] + " active in hierarchy: expected " +
                                       a[1] + ", actual " + (actual ? "true" : "false"));
                 }
               });
}

}  // namespace

Scenario::Scenario() {
  AddTimeCommands(*this);
  AddStoreCommands(*this);
  AddObjectCommands(*this);
  // Must follow AddTimeCommands, because CheckAtLoad looks the command up with at(), which throws
  // for a name not yet registered.
  CheckAtLoad("time-scale", [](const Args& a) { TimeScaleArg(a); });
}

void Scenario::CheckAtLoad(const std::string& name, std::function<void(const Args&)> check) {
  commands_.at(name).check = std::move(check);
}

void Scenario::AddCommand(const std::string& name, int minArgs, int maxArgs, std::string usage,
                          Handler handler) {
  // A second registration would silently replace the first layer's command.
  if (!commands_
           .try_emplace(name, Command{minArgs, maxArgs, std::move(usage), std::move(handler), {}})
           .second) {
    throw std::logic_error("scenario command '" + name + "' is already registered");
  }
}

// Splits a line at white space, with a quoted token keeping its spaces. Quotes count only at the
// start of a token, so a"b stays whole, while text straight after a closing quote starts a new
// token: "a"b gives a and b. An empty pair of quotes gives an empty argument. `error` is written
// only on failure, so the caller passes it empty.
std::vector<std::string> Scenario::Split(const std::string& line, std::string& error) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
      ++i;
    if (i >= line.size()) break;
    // "#12" names an object by its id; any other '#' starts a comment.
    const bool objectId =
        i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]));
    // Tested only at the start of a token, so Car#x keeps its '#'. A comment with a digit right
    // after the '#' is read as an id instead, so it needs a space there.
    if (line[i] == '#' && !objectId) break;
    std::string token;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          token += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        token += line[i++];
      }
      if (!closed) {
        error = "unclosed quote";
        return {};
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
        token += line[i++];
    }
    out.push_back(token);
  }
  return out;
}

double Scenario::Number(const std::string& s, const char* what) {
  return NumberArg(s, what);
}

float Scenario::Float(const std::string& s, const char* what) {
  return FloatArg(s, what);
}

std::string Scenario::Load(const std::string& path) {
  std::error_code ec;
  // A directory opens as a stream but reads as nothing.
  if (!std::filesystem::is_regular_file(path, ec)) return "cannot read the script '" + path + "'";
  std::ifstream f(path);
  if (!f) return "cannot read the script '" + path + "'";
  std::stringstream ss;
  ss << f.rdbuf();
  return Parse(ss.str(), path);
}

// Replaces the script held so far and returns "" or the first problem with its place. Lines before
// the bad one stay in lines_, so the script is complete only when the message is empty.
std::string Scenario::Parse(const std::string& text, const std::string& name) {
  name_ = name;
  lines_.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines are counted too, so the number agrees with the line in an editor.
    ++number;
    std::string error;
    std::vector<std::string> tokens = Split(raw, error);
    const std::string where = name + ":" + std::to_string(number) + ": ";
    if (!error.empty()) return where + error;
    if (tokens.empty()) continue;
    auto it = commands_.find(tokens[0]);
    if (it == commands_.end()) return where + "unknown command '" + tokens[0] + "'";
    const int n = static_cast<int>(tokens.size()) - 1;
    if (n < it->second.minArgs || n > it->second.maxArgs) {
      return where + "wrong arguments; usage: " + it->second.usage;
    }
    Args args(tokens.begin() + 1, tokens.end());
    if (it->second.check) {
      try {
        it->second.check(args);
      } catch (const ScenarioError& e) {
        return where + e.what();
      }
    }
    lines_.push_back({number, tokens[0], std::move(args)});
  }
  return "";
}

// The exit code is 0 when the script ran through or was stopped, 2 when output could not be
// written, and 1 for any other failure.
int Scenario::RunForExit(World& world, std::function<void(long)> advance, float dt) const {
  ScenarioContext ctx{world, std::move(advance), dt, "", 0, false};
  const std::string error = Run(ctx);
  if (error.empty()) return 0;
  std::cerr << "tapdrive: " << error << std::endl;
  Log::Write("scenario failed: " + error);
  return ctx.outputFailed ? 2 : 1;
}

std::string Scenario::Run(ScenarioContext& ctx) const {
  ctx.script = name_;
  for (const Line& l : lines_) {
    ctx.line = l.number;
    try {
      commands_.at(l.name).handler(ctx, l.args);
    } catch (const std::exception& e) {
      ctx.outputFailed = dynamic_cast<const OutputError*>(&e) != nullptr;
      return name_ + ":" + std::to_string(l.number) + ": " + e.what();
    }
    // Tested after each command, so a stop request lets the running command finish; the rest of
    // the script is then skipped, and that counts as success.
    if (ctx.quit || ctx.world.quitRequested() || StopFlagRaised()) break;
  }
  return "";
}

}  // namespace eng
