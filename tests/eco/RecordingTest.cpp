/*
 * Checks that the JSON text of a recording is read into its fields, and that damaged text is
 * refused with a message naming the bad field. Both tests start from the same document, kGood: one
 * parses it as it stands, the other breaks one place in a copy and parses that. Parse reports
 * through its return value, where an empty string means success.
 */
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/Recording.h"

namespace {

using nlohmann::json;

// Every field and every kind of event, each within its range.
const json kGood = json::parse(R"({
  "format": 1, "version": "0", "seed": 1, "dt": 0.0166, "screen": [540, 960], "scene": null,
  "remoteConfig": null, "adConfig": "{}", "store": {"a": {"type": "int", "value": 3}},
  "frameTimes": [[0.0166, 10]],
  "events": [["pointer", 0, 0, 10, 20, true], ["time", 2, false, 2], ["screen", 3, 300, 600],
             ["key", 4, "space", true], ["action", 10, "close-ad"]]})");

// The frame count comes from frameTimes, whose one entry stands for 10 frames of 0.0166 s. Events
// keep their order, so events[1] is the time event with scale 2, and the size in the screen event
// lands in position.
TEST(RecordingTest, AGoodRecordingReadsWhole) {
  eng::Recording r;
  ASSERT_EQ(eng::Recording::Parse(kGood.dump(), "r.json", r), "");
  EXPECT_EQ(r.frameCount(), 10);
  ASSERT_EQ(r.events.size(), 5u);
  EXPECT_EQ(r.events[1].timeScale, 2.0f);
  EXPECT_EQ(r.events[2].position, glm::vec2(300, 600));
  EXPECT_EQ(r.adConfig, "{}");
}

TEST(RecordingTest, AFieldOfTheWrongTypeOrOutOfRangeIsRefusedByName) {
  // The pointer is a JSON pointer into kGood, and the message need only be a part of the error. An
  // event's frame is bounded by the event before it and by the frame count: events[4] follows one
  // at frame 4 in a recording of 10 frames, hence 4 to 10.
  const struct {
    const char* pointer;
    json value;  // null: the field is removed
    const char* message;
  } cases[] = {
      {"/version", nullptr, "version is missing"},
      {"/seed", -1, "seed must be a whole number from 0 to 4294967295"},
      {"/seed", 4294967296, "seed must be"},
      {"/seed", 1.5, "seed must be"},
      {"/seed", "1", "seed must be"},
      {"/dt", 0, "dt must be a number from 1e-06 to 1"},
      {"/dt", 1e300, "dt must be"},
      {"/screen", json::array({540}), "screen must be a list of 2 values"},
      {"/screen/0", 1e10, "screen.width must be a number from 1 to 16384"},
      {"/screen/1", 0, "screen.height must be"},
      {"/scene", -1, "scene must be a whole number from 0 to 9999"},
      {"/scene", 1e12, "scene must be"},
      {"/remoteConfig", 5, "remoteConfig must be a text or null"},
      {"/store", json::array(), "store must be an object"},
      {"/store/a/value", 3000000000, "store[\"a\"].value must be a whole number"},
      {"/store/a/type", "blob", "store[\"a\"].type must be int, float or string"},
      {"/store/b", {{"type", "float"}, {"value", 1e300}}, "store[\"b\"].value must be a number"},
      {"/store/c", {{"type", "string"}}, "store[\"c\"].value is missing"},
      {"/frameTimes/0/0", -0.1, "frameTimes[0].dt must be a number from 0 to 1"},
      {"/frameTimes/0/1", 0, "frameTimes[0].frames must be a whole number from 1 to 1000000000"},
      {"/frameTimes/0/1", 1e18, "frameTimes[0].frames must be"},
      {"/frameTimes/-", json::array({0.01, 999999999}), "frameTimes[1] takes the recording past"},
      {"/events", json::object(), "events must be a list"},
      {"/events/0", 7, "events[0] must be a list that starts with the kind"},
      {"/events/0/0", "fly", "events[0].kind 'fly' is no kind of event"},
      {"/events/0", json::array({"pointer", 0, 0}), "events[0] must be a list of 6 values"},
      {"/events/0/1", -1, "events[0].frame must be a whole number from 0 to 10"},
      {"/events/4/1", 11, "events[4].frame must be a whole number from 4 to 10"},
      {"/events/2/1", 1, "events[2].frame must be a whole number from 2 to 10"},
      {"/events/0/2", 10, "events[0].finger must be a whole number from 0 to 9"},
      {"/events/0/2", 1e20, "events[0].finger must be"},
      {"/events/0/3", "x", "events[0].x must be a number"},
      {"/events/0/4", 1e9, "events[0].y must be"},
      {"/events/0/5", 1, "events[0].down must be true or false"},
      {"/events/1/3", 100.5, "events[1].scale must be a number from 0 to 100"},
      {"/events/1/3", -1, "events[1].scale must be"},
      {"/events/2/2", 0, "events[2].width must be"},
      {"/events/3/2", "nokey", "events[3].key names no key"},
      {"/events/4/2", false, "events[4].action must be a text"},
  };
  for (const auto& c : cases) {
    json bad = kGood;
    const json::json_pointer at(c.pointer);
    if (c.value.is_null()) {
      // The field is erased through its parent, which for /version is the whole document.
      bad.at(at.parent_pointer()).erase(at.back());
    } else {
      // operator[] creates what is not there, where at() would throw: /store/b becomes a new key,
      // and the - in /frameTimes/- appends an entry. Its 999999999 frames are in range by
      // themselves; only the total with the first 10 is too long.
      bad[at] = c.value;
    }
    eng::Recording r;
    // 77 differs from the seed in kGood, so a Parse that stored fields before all checks had
    // passed would show up below.
    r.seed = 77;
    const std::string error = eng::Recording::Parse(bad.dump(), "r.json", r);
    EXPECT_NE(error.find("the recording 'r.json' is damaged: "), std::string::npos)
        << c.pointer << ": " << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.pointer << ": " << error;
    EXPECT_EQ(r.seed, 77u) << c.pointer << ": a refused recording changed the one held";
  }
}

}  // namespace
