#include "game/flow/SavedState.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/ui/Format.h"
#include "game/board/UpgraderType.h"

namespace game {
namespace {

using Value = eng::PrefStore::Value;

std::string Shown(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return "the int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return "the float " + eng::FormatGeneral(*f);
  constexpr size_t kShownText = 40;
  const std::string& s = std::get<std::string>(v);
  return "the text \"" + s.substr(0, kShownText) + (s.size() > kShownText ? "...\"" : "\"");
}

// One line for the bad value, then the valid one in its place, so the next read is quiet.
void Mend(eng::PrefStore* mend, const std::string& key, const Value& bad, const std::string& range,
          const Value& fixed) {
  if (!mend) return;
  eng::Log::Write("save: '" + key + "' held " + Shown(bad) + ", not " + range + "; it is now " +
                  Shown(fixed));
  mend->Write(key, fixed);
}

// The nearest value to `d` in [min, max]; none for NaN, or for an infinity the range does not
// reach (no finite value is near it).
std::optional<double> Nearest(double d, double min, double max) {
  if (std::isnan(d)) return std::nullopt;
  const double fixed = std::clamp(d, min, max);
  if (std::isinf(d) && !std::isinf(fixed)) return std::nullopt;
  return fixed;
}

}  // namespace

int RestoreInt(const eng::PrefStore& s, eng::PrefStore* mend, const std::string& key, int def,
               int min, int max) {
  const std::optional<Value> v = s.Read(key);
  if (!v) return def;
  int fixed = def;
  if (const int* i = std::get_if<int>(&*v)) {
    if (*i >= min && *i <= max) return *i;
    fixed = std::clamp(*i, min, max);
  } else if (const float* f = std::get_if<float>(&*v)) {
    if (auto d = Nearest(std::round(static_cast<double>(*f)), min, max))
      fixed = static_cast<int>(*d);
  }
  Mend(mend, key, *v, "an int from " + std::to_string(min) + " to " + std::to_string(max), fixed);
  return fixed;
}

float RestoreFloat(const eng::PrefStore& s, eng::PrefStore* mend, const std::string& key, float def,
                   float min, float max) {
  const std::optional<Value> v = s.Read(key);
  if (!v) return def;
  float fixed = def;
  std::optional<double> d;
  if (const float* f = std::get_if<float>(&*v)) {
    if (*f >= min && *f <= max) return *f;
    d = Nearest(*f, min, max);
  } else if (const int* i = std::get_if<int>(&*v)) {
    d = Nearest(*i, min, max);
  }
  if (d) fixed = static_cast<float>(*d);
  Mend(mend, key, *v, "a float from " + eng::FormatGeneral(min) + " to " + eng::FormatGeneral(max),
       fixed);
  return fixed;
}

std::string RestoreString(const eng::PrefStore& s, eng::PrefStore* mend, const std::string& key,
                          const char* def) {
  const std::optional<Value> v = s.Read(key);
  if (!v) return def;
  if (const std::string* text = std::get_if<std::string>(&*v)) return *text;
  Mend(mend, key, *v, "a text", std::string(def));
  return def;
}

void RestoreGameKeys(eng::PrefStore& s) {
  for (const IntKey& k : saved::kGameInts)
    Read(s, k);
  for (const FloatKey& k : saved::kGameFloats)
    Read(s, k);
}

float FitFloat(float v, float def, float min, float max) {
  return std::isnan(v) ? def : std::clamp(v, min, max);
}

IntRange RangeOf(const IntSuffixKey& k) {
  if (k.top == LevelTop::own) return {k.min, k.max};
  int top = k.min;
  for (const PartKind& kind : PartKinds()) {
    if (k.top == LevelTop::anyKind) {
      top = std::max(top, kind.maxLevel);
    } else if (kind.savedLevel && std::strcmp(kind.savedLevel->suffix, k.suffix) == 0) {
      top = kind.maxLevel;
    }
  }
  return {k.min, top};
}

}  // namespace game
