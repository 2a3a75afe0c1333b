#include "search/search_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "framework/model_record.h"
#include "json/reader.h"
#include "search_fixture.h"
#include "tab_rows.h"
#include "thread_cpu_clock.h"

namespace ob::search {
namespace {

using testing::fixture_pack;
using testing::procedure;

// Each hit as "key score", the score with three decimals.
std::string ranking(const std::string& json_text) {
  const std::optional<json::Value> hits = json::read(json_text);
  EXPECT_TRUE(hits && hits->is_array()) << json_text;
  if (!hits || !hits->is_array()) return "<not an array>";
  std::string out;
  for (const json::Value& hit : hits->items()) {
    char score[32];
    std::snprintf(score, sizeof score, "%.3f", hit.find("score")->to_double().value_or(-1.0));
    out += (out.empty() ? "" : " ") + hit.find("key")->as_string() + " " + score;
  }
  return out;
}

std::string ranking(const core::Pack& pack, std::string_view query, std::size_t limit = 60) {
  return ranking(search_capabilities(pack, query, limit));
}

// Typed and finished words, prefixes, near misses, hyphens, keys, stop words and empty queries,
// then a misspelt phrase and key, initials, an ordinal, a key held in a longer query, a word of
// the same stem, a manner word, a direction named in words, a British spelling and a name whose
// last word is still being typed, on the five-capability pack; the expected rankings come from
// the search oracle (tests/oracles/search_golden.py).
TEST(SearchEntry, RanksTheFixturePack) {
  struct Case {
    const char* query;
    const char* ranking;
  };
  const Case cases[] = {
      {"lqr", "ctrl_lqr 14.795 ctrl_scalar_lqr 8.039 ctrl_dlqr 7.795"},
      {"lqr ", "ctrl_lqr 14.795 ctrl_scalar_lqr 8.039 ctrl_dlqr 7.795"},
      {"lq", "ctrl_scalar_lqr 3.845 ctrl_dlqr 3.699 ctrl_lqr 3.699"},
      {"LQR gain", "ctrl_lqr 14.921 ctrl_dlqr 12.921 ctrl_scalar_lqr 6.255 ctrl_stable_gain_range 1.841"},
      {"riccati", "ctrl_dlqr 7.795 ctrl_lqr 7.795 ctrl_scalar_lqr 1.471"},
      {"ricatti", "ctrl_dlqr 2.176 ctrl_lqr 2.176 ctrl_scalar_lqr 0.736"},
      {"routh", "ctrl_routh_hurwitz 9.858 ctrl_stable_gain_range 8.624"},
      {"routh ", "ctrl_routh_hurwitz 9.348 ctrl_stable_gain_range 8.624"},
      {"rout", "ctrl_routh_hurwitz 8.279 ctrl_stable_gain_range 7.491 ctrl_scalar_lqr 0.570"},
      {"rout ", "ctrl_routh_hurwitz 7.348 ctrl_stable_gain_range 6.699 ctrl_scalar_lqr 0.570"},
      {"stabilty ", "ctrl_routh_hurwitz 3.647 ctrl_stable_gain_range 3.434"},
      {"the routh", "ctrl_routh_hurwitz 6.858 ctrl_stable_gain_range 5.624"},
      {"stability tes", "ctrl_routh_hurwitz 15.950 ctrl_stable_gain_range 6.691 ctrl_lqr 0.396"},
      {"routh-hurwitz", "ctrl_routh_hurwitz 24.032 ctrl_stable_gain_range 8.130"},
      {"closed-loop", "ctrl_stable_gain_range 10.967 ctrl_dlqr 2.433 ctrl_lqr 2.433 ctrl_scalar_lqr 2.433"},
      {"the ", ""},
      {"the", ""},
      {"", ""},
      {"   ", ""},
      {"3 + 4", ""},
      {"ctrl lqr",
       "ctrl_lqr 20.059 ctrl_scalar_lqr 7.465 ctrl_dlqr 7.221 ctrl_routh_hurwitz 1.005 "
       "ctrl_stable_gain_range 1.005"},
      {"ctrl_lqr",
       "ctrl_lqr 20.059 ctrl_scalar_lqr 7.465 ctrl_dlqr 7.221 ctrl_routh_hurwitz 1.005 "
       "ctrl_stable_gain_range 1.005"},
      {"discrete lqr", "ctrl_dlqr 13.199 ctrl_lqr 3.487 ctrl_scalar_lqr 2.170"},
      {"gain stability",
       "ctrl_stable_gain_range 9.361 ctrl_lqr 4.916 ctrl_routh_hurwitz 4.091 ctrl_dlqr 1.846 ctrl_scalar_lqr "
       "0.478"},
      {"kleinman", "ctrl_lqr 1.254"},
      {"Routh-Hurwitz stability test",
       "ctrl_routh_hurwitz 36.356 ctrl_stable_gain_range 14.821 ctrl_lqr 0.198"},
      {"stable gain rng",
       "ctrl_stable_gain_range 10.008 ctrl_dlqr 1.553 ctrl_lqr 1.553 ctrl_scalar_lqr 0.379"},
      {"stable gain rnge",
       "ctrl_stable_gain_range 24.844 ctrl_dlqr 1.206 ctrl_lqr 1.206 ctrl_scalar_lqr 0.262"},
      {"RH test", "ctrl_routh_hurwitz 28.183 ctrl_stable_gain_range 9.196"},
      {"1st order lqr", "ctrl_scalar_lqr 20.018 ctrl_lqr 4.826 ctrl_dlqr 1.492 ctrl_routh_hurwitz 0.585"},
      {"scalar lqr gain",
       "ctrl_scalar_lqr 19.193 ctrl_lqr 8.722 ctrl_dlqr 5.389 ctrl_stable_gain_range 1.057"},
      {"iterating riccati", "ctrl_dlqr 5.408 ctrl_lqr 5.408 ctrl_scalar_lqr 0.777"},
      {"weighting ", "ctrl_dlqr 1.030 ctrl_lqr 1.030 ctrl_scalar_lqr 1.030"},
      {"lqr technique", "ctrl_lqr 14.795 ctrl_scalar_lqr 5.039 ctrl_dlqr 4.795"},
      {"state weight to optimal gain",
       "ctrl_dlqr 9.350 ctrl_lqr 9.350 ctrl_scalar_lqr 6.121 ctrl_stable_gain_range 1.021"},
      {"optimal gain to state weight",
       "ctrl_dlqr 0.429 ctrl_lqr 0.429 ctrl_stable_gain_range 0.273 ctrl_scalar_lqr 0.000"},
      {"stabilising gain",
       "ctrl_stable_gain_range 7.436 ctrl_lqr 5.293 ctrl_routh_hurwitz 2.835 ctrl_dlqr 1.553 ctrl_scalar_lqr "
       "0.379"},
      {"stable gain ran",
       "ctrl_stable_gain_range 26.332 ctrl_dlqr 1.138 ctrl_lqr 1.138 ctrl_scalar_lqr 0.239"},
      {"stable gain ran ",
       "ctrl_stable_gain_range 15.216 ctrl_dlqr 1.188 ctrl_lqr 1.188 ctrl_scalar_lqr 0.256"},
      {"riccati from lqr gain",
       "ctrl_dlqr 10.787 ctrl_lqr 10.787 ctrl_scalar_lqr 5.642 ctrl_stable_gain_range 0.273"},
  };
  for (const Case& c : cases) EXPECT_EQ(ranking(fixture_pack(), c.query), c.ranking) << '"' << c.query << '"';
}

TEST(SearchEntry, WritesMembersInOrderWithSnippet) {
  EXPECT_EQ(
      search_capabilities(fixture_pack(), "routh", 1),
      R"j([{"key":"ctrl_routh_hurwitz","name":"Routh-Hurwitz stability test","kind":"procedure",)j"
      R"j("topic":"stability / Routh-Hurwitz","score":9.858,"snippet":"Routh-Hurwitz: coefficients = [1, 6, 11, 6]"}])j");
  // A word found only in the method text: the snippet is the method, the summary.
  EXPECT_EQ(
      search_capabilities(fixture_pack(), "kleinman", 1),
      R"j([{"key":"ctrl_lqr","name":"Continuous-time LQR gain (Riccati equation)","kind":"procedure",)j"
      R"j("topic":"optimal control / LQR","score":1.254,"snippet":"Newton-Kleinman iteration (a Lyapunov )j"
      R"j(equation per step) from a stabilising Ackermann gain"}])j");
  EXPECT_EQ(search_capabilities(fixture_pack(), "lqr", 0), "[]");
  EXPECT_EQ(ranking(fixture_pack(), "lqr", 2), "ctrl_lqr 14.795 ctrl_scalar_lqr 8.039");
}

TEST(SearchEntry, CutsLongSnippets) {
  core::Pack pack;
  pack.model = "snippets";
  const std::string long_sentence = "cutword " + std::string(192, 'x');
  const std::string exact_sentence = "keepword " + std::string(151, 'y');
  pack.procedures = {procedure("p_long", "Long"), procedure("p_exact", "Exact")};
  pack.procedures[0].templates = {long_sentence};
  pack.procedures[1].templates = {exact_sentence};
  const std::optional<json::Value> cut = json::read(search_capabilities(pack, "cutword", 1));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->items()[0].find("snippet")->as_string(), long_sentence.substr(0, 160) + "\u2026");
  const std::optional<json::Value> whole = json::read(search_capabilities(pack, "keepword", 1));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->items()[0].find("snippet")->as_string(), exact_sentence);
}

TEST(SearchEntry, ReadsTwelveWordsAndTwoHundredCharacters) {
  std::string eleven_stop_words;
  for (int i = 0; i < 11; ++i) eleven_stop_words += "the ";
  const std::string typed = ranking(fixture_pack(), eleven_stop_words + "routh");
  EXPECT_EQ(ranking(fixture_pack(), eleven_stop_words + "routh lqr"), typed);  // the 13th word is not read
  EXPECT_NE(ranking(fixture_pack(), eleven_stop_words + "routh "), typed);     // a finished word weighs less
  const std::string padded = "routh" + std::string(195, ' ');
  EXPECT_EQ(search_capabilities(fixture_pack(), padded + "lqr", 60),
            search_capabilities(fixture_pack(), "routh ", 60));
}

TEST(SearchEntry, SurvivesHostileInput) {
  std::mt19937 random(12345);
  std::vector<std::string> inputs = {std::string(100000, 'a'),
                                     std::string(100000, '['),
                                     std::string(100000, '(') + "1,2",
                                     std::string("\0\x01\x07\x1B[2J\x7F", 7),
                                     "[[[[((((lqr",
                                     "]]]))) routh",
                                     "\xF0\x9F\x98\x80 r\xC3\xA9gulateur \xE2\x80\x94 \xCE\xA3",
                                     "\xFF\xFE\xC0\xAF\xED\xA0\x80 lqr"};
  for (int i = 0; i < 200; ++i) {
    std::string text;
    for (int j = 0; j < 300; ++j) text += static_cast<char>(random() & 0xFF);
    inputs.push_back(text);
  }
  const auto start = ob::testing::ThreadCpuClock::now();
  for (const std::string& input : inputs) {
    const std::optional<json::Value> hits = json::read(search_capabilities(fixture_pack(), input, 60));
    ASSERT_TRUE(hits && hits->is_array());
  }
  EXPECT_LT(ob::testing::ThreadCpuClock::now() - start, std::chrono::seconds(5));
}

// The first `count` keys of a ranking, in order.
std::vector<std::string> leading_keys(std::string_view query, std::size_t count) {
  const std::optional<json::Value> hits = json::read(search_capabilities(control::model(), query, count));
  std::vector<std::string> keys;
  if (hits)
    for (const json::Value& hit : hits->items()) keys.push_back(hit.find("key")->as_string());
  return keys;
}

TEST(SearchEntry, RanksTheBuiltInPack) {
  EXPECT_EQ(leading_keys("ctrl lqr", 1), std::vector<std::string>{"ctrl_lqr"});
  EXPECT_EQ(leading_keys("ctrl_lqr", 1), std::vector<std::string>{"ctrl_lqr"});
  EXPECT_EQ(leading_keys("routh", 2),
            (std::vector<std::string>{"ctrl_routh_hurwitz", "ctrl_stable_gain_range"}));
  std::vector<std::string> lqr = leading_keys("lqr", 3);
  std::sort(lqr.begin(), lqr.end());
  EXPECT_EQ(lqr, (std::vector<std::string>{"ctrl_dlqr", "ctrl_lqr", "ctrl_scalar_lqr"}));
  EXPECT_EQ(search_capabilities(control::model(), "   ", 60), "[]");
}

// A capability's own abbreviation (its key without the model's prefix) or another name it goes
// by (its keywords) puts it first; its other words still find it among the first three.
TEST(SearchEntry, FindsACapabilityByItsAbbreviationOrOtherName) {
  const struct {
    const char* query;
    const char* key;
    std::size_t within;
  } cases[] = {
      {"LQR", "ctrl_lqr", 1},
      {"dlqr", "ctrl_dlqr", 1},
      {"Hinf norm", "ctrl_hinf_norm", 1},
      {"pade", "ctrl_pade", 1},
      {"matrix exponential", "ctrl_state_transition", 1},
      {"expm", "ctrl_state_transition", 1},
      {"dead beat control", "ctrl_deadbeat_gain", 1},
      {"steady state gain", "ctrl_dc_gain", 1},
      {"static gain", "ctrl_dc_gain", 1},
      {"evaluate transfer function at s", "ctrl_tf_evaluate", 1},
      {"G(jw) value", "ctrl_tf_evaluate", 1},
      {"product of two transfer functions", "ctrl_series_connection", 1},
      {"Mr and wr", "ctrl_resonant_peak", 1},
      {"deadbeat", "ctrl_deadbeat_gain", 1},
      {"e^At", "ctrl_state_transition", 3},
      {"scalar LQR", "ctrl_scalar_lqr", 1},
      {"discrete LQR", "ctrl_dlqr", 1},
      // The abbreviations and full names engineers write.
      {"ss2tf", "ctrl_ss_to_tf", 1},
      {"tf2ss", "ctrl_tf_to_ss", 1},
      {"tf2zp", "ctrl_poles_zeros", 1},
      {"FVT", "ctrl_final_value_theorem", 1},
      {"IVT", "ctrl_initial_value_theorem", 1},
      {"PM and GM", "ctrl_stability_margins", 1},
      {"risetime", "ctrl_rise_time_second", 1},
      {"msd", "ctrl_mass_spring_damper", 1},
      {"ctrb", "ctrl_controllability", 1},
      {"obsv", "ctrl_observability", 1},
      {"linear quadratic regulator", "ctrl_lqr", 1},
      {"H\u221E norm", "ctrl_hinf_norm", 1},
      // Other names, and a keyword typed whole with blanks for its hyphens.
      {"companion form", "ctrl_tf_to_ss", 1},
      {"worst-case gain", "ctrl_hinf_norm", 1},
      {"poles of A", "ctrl_ss_eigenvalues", 1},
      {"half-power frequency", "ctrl_bandwidth", 1},
      {"Closed loop bandwidth", "ctrl_bandwidth", 1},
      {"second order step response", "ctrl_second_order_step", 1},
      {"first  order step response", "ctrl_first_order_step", 1},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> keys = leading_keys(c.query, c.within);
    EXPECT_NE(std::find(keys.begin(), keys.end(), c.key), keys.end()) << c.query;
  }
}

// A query that writes a direction finds first the capability that goes its way: "from" names
// what it is given and "to", between two names, what it gives, read in the model's symbols ("zeta
// from %OS") as in the names that write a direction ("z plane to s plane" holds the keyword
// "z-plane to s-plane"): its own direction first, the reverse after it. One that says the direction
// in other words ("map s pole to z") finds both directions first, in either order.
TEST(SearchEntry, FindsTheDirectionAQueryWrites) {
  const std::vector<std::string> overshoot = {"ctrl_damping_from_overshoot", "ctrl_percent_overshoot"};
  const std::vector<std::string> pid = {"ctrl_pid_parallel_to_standard", "ctrl_pid_standard_to_parallel"};
  const std::vector<std::string> poles = {"ctrl_z_to_s_pole", "ctrl_s_to_z_pole"};
  const struct {
    const char* query;
    std::vector<std::string> first;
  } ordered[] = {
      {"zeta from %OS", overshoot},  {"%OS to zeta", overshoot},
      {"Kp Ki Kd to Ti Td", pid},    {"Ti Td from Kp Ki Kd", pid},
      {"z plane to s plane", poles}, {"Ki and Kd from Ti and Td", {"ctrl_pid_standard_to_parallel"}},
  };
  for (const auto& c : ordered) {
    const std::vector<std::string> keys = leading_keys(c.query, 60);
    ASSERT_FALSE(keys.empty()) << c.query;
    EXPECT_EQ(keys.front(), c.first.front()) << c.query;
    if (c.first.size() > 1) {
      EXPECT_NE(std::find(keys.begin() + 1, keys.end(), c.first.back()), keys.end()) << c.query;
    }
  }
  std::vector<std::string> both = leading_keys("map s pole to z", 2);
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (std::vector<std::string>{"ctrl_s_to_z_pole", "ctrl_z_to_s_pole"}));
}

// The query's first hit is one of the right keys.
void expect_first_among(std::string_view query, const std::vector<std::string>& right) {
  const std::vector<std::string> first = leading_keys(query, 1);
  ASSERT_EQ(first.size(), 1U) << query;
  EXPECT_NE(std::find(right.begin(), right.end(), first.front()), right.end())
      << query << ": " << first.front();
}

// "X of Y" asks for X of a given Y: the capability that gives X from what Y names comes first, not
// the sibling that takes X or gives it from something else, told apart by their keywords.
TEST(SearchEntry, ReadsWhatIsAskedOfWhatIsGiven) {
  const struct {
    const char* query;
    const char* first;
  } cases[] = {
      {"overshoot of poles at -2 +- 4j", "ctrl_second_order_from_poles"},
      {"zeta and wn of a pole inside the unit circle", "ctrl_z_to_s_pole"},
      {"overshoot of zeta 0.4", "ctrl_percent_overshoot"},
      {"damping ratio of 20% overshoot", "ctrl_damping_from_overshoot"},
      {"Ti and Td of Kp Ki Kd", "ctrl_pid_parallel_to_standard"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(leading_keys(c.query, 1), std::vector<std::string>{c.first}) << c.query;
}

// A value typed in the query reads as the kind of input it is: a transfer function evaluated at a
// point, a point of the s-plane, a transfer function of second order or more, a polynomial in s or
// in z, a state equation with scalars. The words around it are as few as
// engineers type.
TEST(SearchEntry, ReadsTypedValuesAsTheInputsTheyAre) {
  const struct {
    const char* query;
    std::vector<std::string> right;
  } cases[] = {
      {"G(j2)", {"ctrl_tf_evaluate", "ctrl_bode_point"}},
      {"G(2+3j)", {"ctrl_tf_evaluate"}},
      {"K at s = -1+j", {"ctrl_locus_gain_at_point"}},
      {"bandwidth of (s+4)/(s^2+3s+4)", {"ctrl_bandwidth"}},
      {"bandwidth of G(s)", {"ctrl_bandwidth"}},
      {"check stability of s^4+2s^3+3s^2+4s+5", {"ctrl_routh_hurwitz", "ctrl_pole_stability"}},
      {"z^3-1.2z^2+0.5z-0.1 stable?", {"ctrl_jury_test"}},
      {"optimal gain of xdot = a x + b u", {"ctrl_scalar_lqr"}},
  };
  for (const auto& c : cases) expect_first_among(c.query, c.right);
}

// Where a right capability ranks, for each query of a table whose rows are query, rank (1 or 3)
// and the right keys: the queries that rank none of them there.
std::string ranked_too_low(const std::filesystem::path& table) {
  std::string misses;
  for (const std::vector<std::string>& row : ob::testing::tab_rows(table)) {
    EXPECT_GE(row.size(), 3U) << row.front();
    if (row.size() < 3) continue;
    const std::vector<std::string> keys = leading_keys(row[0], row[1] == "1" ? 1 : 3);
    if (std::none_of(keys.begin(), keys.end(), [&](const std::string& key) {
          return std::find(row.begin() + 2, row.end(), key) != row.end();
        }))
      misses += "\n  \"" + row[0] + "\" wants " + row[2] + " within " + row[1];
  }
  return misses;
}

// The Lyapunov equations in their usual forms ("A'P + PA = -Q", "A^T P + P A + Q = 0", the discrete
// "A P A' - P + Q = 0"), directions written with "from" and "to", British spellings ("discretising",
// "realisation"), plain questions ("is my system stable") and a word still being typed ("pole
// stab"), each with the rank a right capability must reach.
TEST(SearchEntry, FindsTheUsualFormsDirectionsAndSpellings) {
  EXPECT_EQ(ranked_too_low(std::filesystem::path(OB_SOURCE_DIR) / "tests/search/usual_forms_queries.tsv"),
            "");
}

// A symbol written with its value ("Kp=3", "OS=15%", "K=[4 1]") is something the query is given:
// a capability that gives it does not hold it. The table was decided before the search read
// written values. A name that the query holds in words ("zeta ... overshoot" of "zeta from
// overshoot") still outweighs the held share in five of its fifteen rows, which rank the right
// capability second or third: no row may fall further.
TEST(SearchEntry, ReadsASymbolWrittenWithItsValueAsGiven) {
  const std::filesystem::path table =
      std::filesystem::path(OB_SOURCE_DIR) / "tests/search/written_values_queries.tsv";
  const std::string misses = ranked_too_low(table);
  EXPECT_LE(std::count(misses.begin(), misses.end(), '\n'), 5) << misses;
  for (const std::vector<std::string>& row : ob::testing::tab_rows(table)) {
    const std::vector<std::string> keys = leading_keys(row[0], 3);
    EXPECT_NE(std::find(keys.begin(), keys.end(), row[2]), keys.end()) << row[0];
  }
}

// A query that says what it is given and what it asks without "from" or "to" (a value beside a
// quantity, "what", "which", "find", "how much", "given", "have", an arrow, a colon after values,
// or a symbol set equal to a formula of others, "Ki = Kp/Ti") finds first the sibling that takes
// what it gives and gives what it asks. The table was decided before the search read them; three of
// its twenty-three rows still rank the right capability second ("b = K (1 - e^(-T/tau))", whose
// symbols the first-order step response takes too, among them).
TEST(SearchEntry, ReadsWhatAQueryGivesAndAsks) {
  const std::string misses =
      ranked_too_low(std::filesystem::path(OB_SOURCE_DIR) / "tests/search/given_and_asked_queries.tsv");
  EXPECT_LE(std::count(misses.begin(), misses.end(), '\n'), 3) << misses;
}

// A state equation typed in samples ("x[n+1] = A x[n]", "x(t+1) = A x(t)") says the query is about a
// discrete-time system: the discrete Lyapunov page ranks above its continuous twin. The table was
// decided before the search read the notation. The Kalman-Bucy gain, whose keyword "xdot = Ax + w"
// shares the words "Ax" and "w" of "x[k+1]=Ax[k]+w[k]", hands its score to its discrete twin.
TEST(SearchEntry, ReadsAStateEquationInSamplesAsDiscreteTime) {
  EXPECT_EQ(
      ranked_too_low(std::filesystem::path(OB_SOURCE_DIR) / "tests/search/discrete_notation_queries.tsv"),
      "");
  for (const char* query :
       {"x(k+1) = A x(k) lyapunov", "x[n+1] = A x[n] lyapunov equation", "x(t+1) = A x(t) lyapunov"})
    EXPECT_EQ(leading_keys(query, 1), std::vector<std::string>{"ctrl_discrete_lyapunov"}) << query;
}

// A query whose notation or words say the time domain ("x[k+1] = A x[k]", "H(z)", "sampled"; "xdot",
// "dx/dt", "continuous") or the shape of its symbols ("a=1" a scalar, "A x[k]" and "Ax + Bu"
// matrices) finds the twin of that domain and shape first among the three and above the other twin.
// The table was decided before the search read the notation: a difference equation ("dc gain of
// y[k] = ...") and a cost summed over samples ("sum x'Qx + u'Ru") say discrete time too.
TEST(SearchEntry, RanksTheTwinOfTheWrittenDomainAndShapeFirst) {
  std::string misses;
  for (const std::vector<std::string>& row :
       ob::testing::tab_rows(std::filesystem::path(OB_SOURCE_DIR) / "tests/search/twin_domain_queries.tsv")) {
    ASSERT_EQ(row.size(), 3U) << row.front();
    const std::vector<std::string> keys = leading_keys(row[0], 60);
    const auto rank = [&](const std::string& key) {
      return std::find(keys.begin(), keys.end(), key) - keys.begin();
    };
    if (rank(row[1]) >= 3 || rank(row[1]) > rank(row[2]))
      misses += "\n  \"" + row[0] + "\" wants " + row[1] + " above " + row[2];
  }
  EXPECT_EQ(misses, "");
}

// The s of a transfer function or polynomial typed beside the words that ask is its variable, no
// word: "product of 2/(s+1) and (s+3)/(s^2+4s)" is the series connection, not every page that
// writes a formula in s. The table was decided before the search read the variable so.
TEST(SearchEntry, ReadsTheVariableOfATypedFormulaAsNoWord) {
  EXPECT_EQ(
      ranked_too_low(std::filesystem::path(OB_SOURCE_DIR) / "tests/search/transform_variable_queries.tsv"),
      "");
}

// A page's own equation typed as engineers copy it ("pi/(wn*sqrt(1-zeta**2))", "a = e^{-T/tau}")
// finds that page first: "*", "**", braces and the functions it writes aside. The table was decided
// before the search read them.
TEST(SearchEntry, FindsThePageWhoseEquationIsTyped) {
  EXPECT_EQ(ranked_too_low(std::filesystem::path(OB_SOURCE_DIR) / "tests/search/page_equation_queries.tsv"),
            "");
}

// A word before a typed formula or value ("roots of s^3+2s^2+3s+1", "poles of A = [0 1; -2 -3]") is
// finished: only the query's last token is a word still being typed, so "of" is no start of
// "offset". The table was decided before the search read such a word so.
TEST(SearchEntry, ReadsAWordBeforeATypedFormulaAsFinished) {
  EXPECT_EQ(
      ranked_too_low(std::filesystem::path(OB_SOURCE_DIR) / "tests/search/word_before_formula_queries.tsv"),
      "");
}

// Each capability's key, typed whole, finds its own page first.
TEST(SearchEntry, FindsACapabilityByItsKeyFirst) {
  for (const core::ProcedureSpec& procedure : control::model().procedures)
    EXPECT_EQ(leading_keys(procedure.key, 1), std::vector<std::string>{procedure.key});
}

// A query finds first what it names: a finished word reads only as itself ("dead" is not
// "deadbeat"), a capability holding part of the query weighs that part ("sampling period"), words
// of the same stem or a derived one, initials of the model's phrases, a phrase or a key misspelt
// within the fuzzy rule's reach, a keyword held in a longer query, ordinals and Greek letters as
// the texts write them, a joined word as its pieces, a direction's symbols on the sides the
// capability has them ("Ti Td to Ki Kd"), a name's words before and after "from".
TEST(SearchEntry, FindsWhatTheQueryNamesFirst) {
  const std::vector<std::string> discretizations = {
      "ctrl_c2d_zoh",       "ctrl_c2d_foh",        "ctrl_tustin",         "ctrl_tustin_prewarp",
      "ctrl_forward_euler", "ctrl_backward_euler", "ctrl_zoh_first_order"};
  std::vector<std::string> sampled = discretizations;
  sampled.insert(sampled.end(), {"ctrl_discrete_pid", "ctrl_s_to_z_pole", "ctrl_z_to_s_pole"});
  const struct {
    const char* query;
    std::vector<std::string> right;
  } cases[] = {
      {"dead time",
       {"ctrl_fopdt_step", "ctrl_cohen_coon", "ctrl_simc_pi", "ctrl_fopdt_smith", "ctrl_pade",
        "ctrl_zn_reaction"}},
      {"sampling period", sampled},
      {"tune a PID from the plant transfer function", {"ctrl_zn_from_plant"}},
      {"discretizing", discretizations},
      {"cascading transfer functions", {"ctrl_series_connection"}},
      {"encircling -1", {"ctrl_nyquist"}},
      {"KF gain", {"ctrl_discrete_kalman_gain", "ctrl_kalman_bucy", "ctrl_kalman_scalar_steady"}},
      {"controlability", {"ctrl_controllability"}},
      {"peak tme", {"ctrl_peak_time"}},
      {"lead compensater", {"ctrl_lead_design"}},
      {"prewarped bilinear transformation", {"ctrl_tustin_prewarp"}},
      {"IVT laplace", {"ctrl_initial_value_theorem"}},
      {"2nd order step", {"ctrl_second_order_step"}},
      {"\u03C9n and \u03B6 from poles", {"ctrl_second_order_from_poles"}},
      {"G(j\u03C9)", {"ctrl_tf_evaluate"}},
      {"discrete-time DC gain", {"ctrl_discrete_dc_gain"}},
      {"placing poles by state feedback", {"ctrl_ackermann"}},
      {"percentage overshoot", {"ctrl_percent_overshoot"}},
      {"damping ratio from overshoot", {"ctrl_damping_from_overshoot"}},
      {"Ti Td to Ki Kd", {"ctrl_pid_standard_to_parallel"}},
      {"Kp Ki Kd to Ti Td", {"ctrl_pid_parallel_to_standard"}},
      {"OS to zeta", {"ctrl_damping_from_overshoot"}},
      {"overshoot for zeta 0.5", {"ctrl_percent_overshoot"}},
      {"time response to a step of num den", {"ctrl_step_response"}},
  };
  for (const auto& c : cases) expect_first_among(c.query, c.right);
}

// A complex number's imaginary unit is no word ("3j" and the "j" of "1+j" read as the number),
// and a word beside an operator is a formula's symbol, never initials ("AP" of "AP + PA' = -Q"
// is not "add phase").
TEST(SearchEntry, ReadsFormulasAsFormulas) {
  EXPECT_EQ(leading_keys("K for s = -2 + 3j on the locus", 4),
            leading_keys("K for s = -2 + 3 on the locus", 4));
  EXPECT_EQ(leading_keys("evaluate G at s = 1+2j", 4), leading_keys("evaluate G at s = 1+2", 4));
  EXPECT_EQ(leading_keys("evaluate G at s = 1+j", 4), leading_keys("evaluate G at s = 1+2", 4));
  // A P + P A' is the continuous equation; the discrete one is A'PA - P.
  EXPECT_EQ(leading_keys("solve AP + PA' = -Q", 1), std::vector<std::string>{"ctrl_lyapunov"});
  // A transpose "^T" or "^{T}" is the prime, "*" a product written side by side; "^T" that a name
  // goes on is a power ("e^Ts" holds "e^(sT)" with its letters renamed).
  EXPECT_EQ(leading_keys("A^{T}P + PA = -Q", 1), std::vector<std::string>{"ctrl_lyapunov"});
  EXPECT_EQ(ranking(control::model(), "4/(zeta*wn)", 3), ranking(control::model(), "4/(zeta wn)", 3));
  EXPECT_EQ(leading_keys("z = e^Ts", 1), std::vector<std::string>{"ctrl_s_to_z_pole"});
}

core::InputSpec input(std::string symbol, std::string meaning) {
  core::InputSpec spec;
  spec.symbol = std::move(symbol);
  spec.meaning = std::move(meaning);
  return spec;
}

core::OutputSpec output(std::string symbol, std::string meaning) {
  core::OutputSpec spec;
  spec.symbol = std::move(symbol);
  spec.meaning = std::move(meaning);
  return spec;
}

// What a capability takes and gives is read from its symbols and the names its meanings give
// their quantities: its own symbol, written in a formula of another meaning ("DC gain z/p = beta"
// of the lag design, which takes beta), is read by the symbol rule alone; a minus sign before a
// word ("e^{-decay t}") joins nothing; and a name's "to" writes a direction only where a query's
// would ("Response to a step" names what it gives before "to"). The rankings come from the search
// oracle (tests/oracles/search_golden.py).
TEST(SearchEntry, ReadsWhatACapabilityTakesAndGives) {
  EXPECT_EQ(leading_keys("lag zero and pole from beta", 1), leading_keys("lag zero and pole beta", 1));

  core::Pack meanings;
  meanings.model = "meanings";
  meanings.procedures = {procedure("p_envelope", "Envelope time"), procedure("p_decay", "Decay rate")};
  meanings.procedures[0].inputs = {input("wn", "natural frequency")};
  meanings.procedures[0].outputs = {output("T", "time at which e^{-decay t} equals the band")};
  meanings.procedures[1].inputs = {input("T", "envelope time")};
  meanings.procedures[1].outputs = {output("sigma", "decay rate")};
  // "decay" names what the query is given: no name of a capability that it asks for.
  EXPECT_EQ(ranking(meanings, "envelope time from decay"), "p_envelope 13.390 p_decay 1.500");
  EXPECT_EQ(ranking(meanings, "envelope time decay"), "p_envelope 16.918 p_decay 11.233");

  core::Pack names;
  names.model = "names";
  names.procedures = {procedure("p_step", "Response to a step"),
                      procedure("p_filter", "Response of a filter")};
  EXPECT_EQ(ranking(names, "response"), "p_filter 8.820 p_step 8.820");
  EXPECT_EQ(ranking(names, "response to a step"), "p_step 19.167 p_filter 3.171");
}

// Queries as engineers type them (abbreviations, descriptions, formulas, directions, stems and
// inflections, misspellings within the fuzzy rule's reach), each written with the capabilities
// that answer it before the search ran on it. Each table is held to its share of queries that
// find a right capability first and among the first three; a shortfall lists the queries missed.
TEST(SearchEntry, FindsWhatEngineersTypeFirst) {
  const struct {
    const char* table;
    double first;
    double within_three;
  } tables[] = {
      {"engineer_queries.tsv", 0.98, 1.0},
      {"fresh_queries.tsv", 0.97, 0.995},
      {"inflected_queries.tsv", 0.985, 1.0},
      {"blind_queries.tsv", 0.97, 1.0},
      {"worded_queries.tsv", 0.97, 0.99},
      {"unseen_queries.tsv", 0.965, 0.99},
      {"dev_blind_queries.tsv", 0.945, 0.995},
      {"holdout_queries.tsv", 0.95, 0.995},
      {"second_holdout_queries.tsv", 0.94, 0.995},
      {"third_holdout_queries.tsv", 0.92, 0.98},
      {"fourth_holdout_queries.tsv", 0.94, 0.985},
      {"fifth_holdout_queries.tsv", 0.925, 0.985},
      {"sixth_holdout_queries.tsv", 0.945, 0.985},
      {"seventh_holdout_queries.tsv", 0.915, 0.975},
      {"second_dev_blind_queries.tsv", 0.905, 0.985},
      {"eighth_holdout_queries.tsv", 0.91, 0.97},
      {"third_dev_blind_queries.tsv", 0.93, 0.98},
      {"fourth_dev_blind_queries.tsv", 0.925, 0.98},
      {"ninth_holdout_queries.tsv", 0.925, 0.975},
      {"tenth_holdout_queries.tsv", 0.94, 0.99},
      {"eleventh_holdout_queries.tsv", 0.935, 0.99},
  };
  for (const auto& t : tables) {
    const auto rows = ob::testing::tab_rows(std::filesystem::path(OB_SOURCE_DIR) / "tests/search" / t.table);
    ASSERT_GE(rows.size(), 200U) << t.table;
    std::size_t first = 0;
    std::size_t within_three = 0;
    std::string misses;
    for (const std::vector<std::string>& row : rows) {
      ASSERT_GE(row.size(), 2U) << t.table << ": " << row.front();
      const std::vector<std::string> right(row.begin() + 1, row.end());
      const std::vector<std::string> keys = leading_keys(row[0], 3);
      const auto is_right = [&](const std::string& key) {
        return std::find(right.begin(), right.end(), key) != right.end();
      };
      const bool found_first = !keys.empty() && is_right(keys.front());
      first += found_first;
      within_three += std::any_of(keys.begin(), keys.end(), is_right);
      if (found_first) continue;
      misses += "\n  \"" + row[0] + "\" wants " + row[1] + ", ranked:";
      for (const std::string& key : keys) misses += " " + key;
    }
    const double n = static_cast<double>(rows.size());
    EXPECT_GE(static_cast<double>(first) / n, t.first) << t.table << misses;
    EXPECT_GE(static_cast<double>(within_three) / n, t.within_three) << t.table << misses;
  }
}

}  // namespace
}  // namespace ob::search
