// The desktop search: the engine's results as hits in the desktop's order, and the one-entry
// cache that answers the search box's per-frame calls without the engine.

#include "bridge/search_hits.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/model_table.h"
#include "framework/model_record.h"
#include "search/search_entry.h"

namespace search_hits_test {

using namespace ob::desktop;

// The real engine search, with every call it receives recorded.
struct RecordingEngine {
  // Queries are kept in the order they reach the engine, so a call answered from the cache leaves
  // no entry. The limit is not recorded, which is why two calls that differ only in their limit
  // show up as equal strings.
  std::vector<std::string> queries;

  // The returned function holds a pointer to this object, so the engine must outlive the search
  // that calls it. The tests get this by declaring the engine before the search.
  EngineSearch function() {
    return [this](std::string_view query, std::size_t limit) {
      queries.emplace_back(query);
      return ob::search::search_capabilities(ob::control::model(), query, limit);
    };
  }
};

TEST(DesktopSearch, CachesOneQueryWithoutItsLeadingWhiteSpace) {
  RecordingEngine engine;
  DesktopSearch search(engine.function());
  const std::vector<SearchHit> first = search.search("lqr", 60);
  EXPECT_EQ(search.search("  lqr", 60), first);
  EXPECT_EQ(search.search("\u3000\tlqr", 60), first);  // any Unicode white space
  EXPECT_EQ(engine.queries, std::vector<std::string>{"lqr"});

  search.search("lqr ", 60);  // the last word is finished: another query
  search.search("lqr ", 6);   // another limit
  search.search("lqr ", 6);
  // The three calls add two entries: "lqr " with limit 60, then "lqr " with limit 6. The repeat
  // with limit 6 matches both text and limit and comes from the cache.
  EXPECT_EQ(engine.queries, (std::vector<std::string>{"lqr", "lqr ", "lqr "}));

  // Fatal on purpose: the loop reads the first three hits, which would be past the end of a
  // shorter list.
  ASSERT_GE(first.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NE(first[i].key.find("lqr"), std::string::npos) << first[i].key;
    EXPECT_EQ(first[i].model_id, kOwnModelId);
    EXPECT_EQ(first[i].model_display, "Control Systems");
    EXPECT_FALSE(first[i].topic.empty());
  }
}

TEST(DesktopSearch, BlankQueriesNeitherAskTheEngineNorTouchTheCache) {
  RecordingEngine engine;
  DesktopSearch search(engine.function());
  search.search("routh", 60);
  for (const char* blank : {"", " ", "  \t\n", "\u00A0"})
    EXPECT_TRUE(search.search(blank, 60).empty()) << blank;
  // Still a cache hit. Had a blank query replaced the stored entry, "routh" would be recorded
  // twice.
  search.search("routh", 60);
  EXPECT_EQ(engine.queries, std::vector<std::string>{"routh"});
}

TEST(DesktopSearch, ABrokenLockSendsEveryCallToTheEngine) {
  RecordingEngine engine;
  DesktopSearch search(engine.function());
  try {
    // The guard lives inside the try block so that it is destroyed while the exception unwinds,
    // which is what leaves the mutex broken.
    ob::base::BreakableMutex::Guard guard(search.mutex());
    throw std::runtime_error("a holder fails");
  } catch (const std::runtime_error&) {
  }
  const std::vector<SearchHit> first = search.search("routh", 60);
  EXPECT_EQ(search.search("routh", 60), first);
  // Two equal calls, two engine queries: with the lock broken the cache no longer answers, yet the
  // hits stay the same.
  EXPECT_EQ(engine.queries.size(), 2u);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0].key, "ctrl_routh_hurwitz");
}

TEST(SearchHits, FromTheEnginesResults) {
  // Scores out of order, a tie, a null score, a key the index does not list (with and without
  // a name), an element without a string key.
  const std::string results = R"([
    {"key": "ctrl_pade", "name": "engine's name", "topic": "engine's topic", "score": 1.5},
    {"key": "ctrl_zz_unknown", "name": "Unlisted", "topic": "Elsewhere", "score": 7.25},
    {"key": "ctrl_lqr", "score": 7.25},
    {"key": "ctrl_dlqr", "score": null},
    {"key": "ctrl_yy_unknown", "name": "", "score": "9"},
    {"key": 12, "score": 99},
    {"name": "no key", "score": 99}
  ])";
  const std::vector<SearchHit> hits = hits_from_results(results, 60);
  struct Expected {
    const char* key;
    const char* title;
    const char* topic;
    float score;
  };
  // Seven elements give five hits: the two without a string key are dropped despite their score of
  // 99. A listed key takes title and topic from the index, so "engine's name" never appears, while
  // an unlisted key keeps the engine's texts or falls back to its key. The null score and the
  // string "9" both count as 0, and ties at 7.25 and 0 are settled by key.
  const std::vector<Expected> expected = {
      {"ctrl_lqr", "Continuous-time LQR gain (Riccati equation)", "Optimal control", 7.25f},
      {"ctrl_zz_unknown", "Unlisted", "Elsewhere", 7.25f},
      {"ctrl_pade", "Pade approximation of a time delay", "Time delay", 1.5f},
      {"ctrl_dlqr", "Discrete-time LQR gain (discrete Riccati equation)", "Optimal control", 0.0f},
      {"ctrl_yy_unknown", "ctrl_yy_unknown", "", 0.0f},
  };
  ASSERT_EQ(hits.size(), expected.size());
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].key, expected[i].key) << i;
    EXPECT_EQ(hits[i].title, expected[i].title) << i;
    EXPECT_EQ(hits[i].topic, expected[i].topic) << i;
    EXPECT_EQ(hits[i].score, expected[i].score) << i;
  }
  // The limit cuts the five usable hits down to two.
  EXPECT_EQ(hits_from_results(results, 2).size(), 2u);
  for (const char* not_a_list : {"", "{}", "null", "[", "\"ctrl_lqr\""})
    EXPECT_TRUE(hits_from_results(not_a_list, 60).empty()) << not_a_list;
}

TEST(SearchHits, EqualScoresComeInKeyOrder) {
  std::vector<SearchHit> hits = {
      make_hit(kOwnModelId, "ctrl_b", "", "", 1.0f),
      make_hit(kOwnModelId, "ctrl_a", "", "", 1.0f),
      make_hit(kOwnModelId, "ctrl_c", "", "", 2.0f),
  };
  // The higher score brings ctrl_c to the front from last place; the tie at 1.0 is then settled by
  // key, which swaps ctrl_b and ctrl_a.
  sort_hits(hits);
  EXPECT_EQ(hits[0].key, "ctrl_c");
  EXPECT_EQ(hits[1].key, "ctrl_a");
  EXPECT_EQ(hits[2].key, "ctrl_b");
}

}  // namespace search_hits_test
