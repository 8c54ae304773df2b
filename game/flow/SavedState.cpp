/*
 * Turns whatever the store holds into a value the game can use. The Read templates of the header
 * end in one of the Restore functions, which return a missing key's default, pass a valid value
 * through, and hand anything else to Mend with its replacement. Writes of floats go through
 * FitFloat instead, and RangeOf supplies the bounds of composed int keys in both directions.
 */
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
  // Null for a store seen read-only: the caller still returns the fixed value, but nothing is
  // logged or written.
  if (!mend) return;
  eng::Log::Write("save: '" + key + "' held " + Shown(bad) + ", not " + range + "; it is now " +
                  Shown(fixed));
  mend->Write(key, fixed);
}

// NaN fails every comparison, so it is never within a range.
bool Within(float v, FloatRange r) {
  return (r.minOpen ? v > r.min : v >= r.min) && v <= r.max;
}

// The valid value nearest `v`; none for NaN, for an infinity the range does not reach, or for a
// value at or below an open minimum.
std::optional<float> Nearest(float v, FloatRange r) {
  if (std::isnan(v) || (r.minOpen && v <= r.min)) return std::nullopt;
  const float fixed = std::clamp(v, r.min, r.max);
  // An infinity clamped to a finite bound is no near value: in a range up to 30 it gives none,
  // while 45 gives 30.
  if (std::isinf(v) && !std::isinf(fixed)) return std::nullopt;
  return fixed;
}

}  // namespace

int RestoreInt(const eng::PrefStore& s, eng::PrefStore* mend, const std::string& key, int def,
               IntRange r) {
  const std::optional<Value> v = s.Read(key);
  // A missing key is not a bad one, so the default is neither logged nor saved.
  if (!v) return def;
  int fixed = def;
  if (const int* i = std::get_if<int>(&*v)) {
    if (*i >= r.min && *i <= r.max) return *i;
    // With a range starting at 3, a saved 1 becomes 3; a float or text skips this and keeps the
    // default.
    fixed = std::clamp(*i, r.min, r.max);
  }
  Mend(mend, key, *v, "an int from " + std::to_string(r.min) + " to " + std::to_string(r.max),
       fixed);
  return fixed;
}

float RestoreFloat(const eng::PrefStore& s, eng::PrefStore* mend, const std::string& key, float def,
                   FloatRange r) {
  const std::optional<Value> v = s.Read(key);
  if (!v) return def;
  float fixed = def;
  if (const float* f = std::get_if<float>(&*v)) {
    if (Within(*f, r)) return *f;
    fixed = Nearest(*f, r).value_or(def);
  }
  Mend(mend, key, *v,
       std::string("a float ") + (r.minOpen ? "above " : "from ") + eng::FormatGeneral(r.min) +
           " to " + eng::FormatGeneral(r.max),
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

// The results are dropped because the reads matter for their mending, which needs the store
// non-const here.
void RestoreGameKeys(eng::PrefStore& s) {
  for (const IntKey& k : saved::kGameInts)
    Read(s, k);
  for (const FloatKey& k : saved::kGameFloats)
    Read(s, k);
}

// Unlike a read, a write saturates infinities: positive infinity for money is saved as 2.0e9, not
// as the default 0.
float FitFloat(float v, float def, FloatRange r) {
  if (std::isnan(v) || (r.minOpen && v <= r.min)) return def;
  return std::clamp(v, r.min, r.max);
}

IntRange RangeOf(const IntSuffixKey& k) {
  if (k.top == LevelTop::own) return {k.min, k.max};
  // Starts at the minimum, so a suffix no kind claims gets a range of one value; the key's own max
  // is ignored here, as it may lie below min.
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
