// What the browser's store adds to the shared store tests (tests/engine/StoreTest.cpp): when it
// saves, what it does with a document it cannot read, and a save the browser refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/JsonStore.h"

namespace eng {
namespace {

struct Saves {
  std::vector<std::string> documents;
  // What the storage answers; anything but ok refuses the document.
  PrefStore::Health answer = PrefStore::Health::ok;
  int tries = 0;
  JsonStore::Save Sink() {
    return [this](const std::string& d) {
      ++tries;
      if (answer == PrefStore::Health::ok) documents.push_back(d);
      return answer;
    };
  }
};

// localStorage takes the whole document each time: a frame's writes cost one save at its
// Commit, a frame that changed nothing costs none, and a group is never saved half done.
TEST(JsonStoreTest, ACommitSavesOnlyWhatChangedAndNeverHalfAGroup) {
  Saves saves;
  JsonStore store("", saves.Sink());
  store.Commit();
  EXPECT_EQ(saves.documents.size(), 0u) << "nothing written, nothing saved";
  store.SetInt("single", 1);
  store.SetInt("single", 2);
  EXPECT_EQ(saves.documents.size(), 0u) << "writes wait for the commit";
  store.Commit();
  store.Commit();
  store.Sync();
  ASSERT_EQ(saves.documents.size(), 1u);
  EXPECT_EQ(JsonStore(saves.documents.back(), nullptr).GetInt("single"), 2);

  store.Transaction([&] {
    store.SetInt("dock0", 3);
    store.Commit();  // must not split the group
    store.Transaction([&] { store.SetString("dock0type", "nitro"); });
    store.DeleteKey("single");
  });
  EXPECT_EQ(saves.documents.size(), 1u);
  store.Commit();
  ASSERT_EQ(saves.documents.size(), 2u);
  JsonStore reloaded(saves.documents.back(), nullptr);
  EXPECT_EQ(reloaded.GetInt("dock0"), 3);
  EXPECT_EQ(reloaded.GetString("dock0type"), "nitro");
  EXPECT_FALSE(reloaded.HasKey("single"));

  // A group that throws leaves nothing to save: the last saved document stays the whole truth.
  EXPECT_THROW(store.Transaction([&] {
    store.SetInt("dock0", 4);
    throw std::runtime_error("half way");
  }),
               std::runtime_error);
  store.Sync();
  EXPECT_EQ(saves.documents.size(), 2u);
  EXPECT_EQ(store.GetInt("dock0"), 3);
}

TEST(JsonStoreTest, WhatCannotBeReadIsLoggedAndLeftOut) {
  struct Case {
    const char* document;
    int money;  // -1: the store starts empty
  };
  const Case cases[] = {
      {"not json", -1},
      {"[1, 2]", -1},
      {R"({"version": 1})", -1},
      {R"({"version": 1, "values": {"money": {"int": 5}, "bad": {"int": "x"}}})", 5},
      {R"({"version": 1, "values": {"money": {"int": 5}, "big": {"int": 9999999999}}})", 5},
      {R"({"version": 1, "values": {"money": {"int": 5}, "two": {"int": 1, "float": 2}}})", 5},
      {R"({"version": 1, "values": {"money": {"int": 5}, "odd": {"bool": true}}})", 5},
      {R"({"version": 1, "values": {"money": {"int": 5}, "huge": {"float": 1e300}}})", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    LogCapture log;
    JsonStore store(c.document, nullptr);
    EXPECT_EQ(store.GetInt("money", -1), c.money);
    EXPECT_EQ(store.Entries().size(), c.money < 0 ? 0u : 1u);
    EXPECT_TRUE(log.Contains("cannot be read"));
  }
}

TEST(JsonStoreTest, AnIntegerOutsideThe32BitRangeIsRefusedNamingItsKey) {
  struct Case {
    const char* number;
    std::optional<int> read;  // none: refused, so the key reads as its default
  };
  const Case cases[] = {
      {"18446744073709551615", std::nullopt}, {"4294967295", std::nullopt},
      {"2147483648", std::nullopt},           {"-2147483649", std::nullopt},
      {"-9223372036854775808", std::nullopt}, {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    LogCapture log;
    JsonStore store(
        std::string(R"({"version": 1, "values": {"SpawnNumber": {"int": )") + c.number + "}}}",
        nullptr);
    EXPECT_EQ(store.GetInt("SpawnNumber", 7), c.read.value_or(7));
    EXPECT_EQ(log.Count("'SpawnNumber'"), c.read ? 0u : 1u);
  }
}

// Storage full or blocked: the change stays pending, the notice can tell why, and the commits
// try again backing off (not every frame), with one log line per kind of refusal.
TEST(JsonStoreTest, ARefusedSaveIsKeptPendingAndTriedAgainBackingOff) {
  for (const PrefStore::Health refusal : {PrefStore::Health::full, PrefStore::Health::blocked}) {
    SCOPED_TRACE(static_cast<int>(refusal));
    Saves saves;
    saves.answer = refusal;
    double now = 100.0;
    LogCapture log;
    JsonStore store("", saves.Sink(), [&now] { return now; });
    store.SetFloat("money", 12.0f);
    store.Commit();
    EXPECT_EQ(store.health(), refusal);
    // A frame's worth of time each, over the whole backoff: 0.25 s, doubling to 4 s.
    std::vector<double> triedAt;
    for (int frame = 0; frame < 60 * 20; ++frame) {
      now += 1.0 / 60.0;
      const int before = saves.tries;
      store.Commit();
      if (saves.tries > before) triedAt.push_back(now);
    }
    ASSERT_GE(triedAt.size(), 6u);
    for (size_t i = 1; i < triedAt.size(); ++i) {
      const double gap = triedAt[i] - triedAt[i - 1];
      EXPECT_GE(gap, std::min(JsonStore::kFirstRetry * std::pow(2.0, i), JsonStore::kLongestRetry));
      EXPECT_LE(gap, JsonStore::kLongestRetry + 0.05);
    }
    EXPECT_EQ(store.GetFloat("money"), 12.0f);
    EXPECT_EQ(log.Count("could not be kept"), 1u);
    EXPECT_EQ(store.failedSaves(), saves.tries);

    // A page going hidden tries at once; the storage taking it again clears the health.
    saves.answer = PrefStore::Health::ok;
    store.Sync();
    EXPECT_EQ(store.health(), PrefStore::Health::ok);
    ASSERT_EQ(saves.documents.size(), 1u);
    EXPECT_EQ(JsonStore(saves.documents.back(), nullptr).GetFloat("money"), 12.0f);
    EXPECT_EQ(log.Count("takes the save again"), 1u);
    store.SetFloat("money", 13.0f);
    store.Commit();
    EXPECT_EQ(saves.documents.size(), 2u) << "an ok storage is tried at every commit";
    EXPECT_EQ(log.Lines().size(), 2u);
  }
}

}  // namespace
}  // namespace eng
