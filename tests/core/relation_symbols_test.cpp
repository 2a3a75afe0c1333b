#include "core/relation_symbols.h"

#include <gtest/gtest.h>

#include <string>

#include "symbol_fixture.h"

namespace ob::core {
namespace {

using test::symbol;

class RelationSymbols : public testing::Test {
 protected:
  void SetUp() override {
    pack_.kinds["time"] = KindSpec{"time", "s", {}, false};
    pack_.kinds["length"] = KindSpec{"length", "m", {}, false};
    pack_.kinds["mass_flow"] = KindSpec{"mass_flow", "kg/s", {}, false};
    pack_.kinds["ratio"] = KindSpec{"ratio", "", {}, false};
    pack_.labels["rise time"] = LabelSpec{"time", "rise"};
    pack_.labels["settling"] = LabelSpec{"time", "settling"};
    pack_.labels["distance"] = LabelSpec{"length", "plain"};
    pack_.labels["temperature"] = LabelSpec{"temperature", "plain"};
  }
  std::optional<std::string> resolve(const std::vector<SymbolSpec>& symbols, std::string_view text) {
    return resolve_relation_symbol(symbols, pack_, text);
  }
  Pack pack_;
};

TEST_F(RelationSymbols, ResolvesByNameKindRoleLabelAndDescription) {
  const std::vector<SymbolSpec> symbols = {
      symbol("time", "length"),  // a name that is another symbol's kind
      symbol("t_r", "time", "rise", "the rise time"),
      symbol("t_s", "time", "settling", "Settling Time"),
      symbol("q", "mass_flow", "plain", "flow"),
      symbol("L", "length", "plain", "length of the pipe"),
  };
  const struct {
    const char* text;
    std::optional<std::string> expected;
  } cases[] = {
      {"time", "time"},  // the exact name wins over the kind
      {"t_r", "t_r"},
      {"  MASS FLOW ", "q"},   // the kind, trimmed, lower-cased, blanks for underscores
      {" t_r", std::nullopt},  // the exact-name rule does not trim
      {"time/rise", "t_r"},
      {"time/settling", "t_s"},
      {"mass_flow/", "q"},           // nothing after the slash is the plain role
      {"MASS_FLOW/", std::nullopt},  // kind and role compare exactly, and no later rule runs
      {"time/", std::nullopt},
      {"length/plain", std::nullopt},  // two symbols of that kind and role
      {"rise time", "t_r"},            // a label with its kind and role
      {"settling", "t_s"},
      {"temperature", std::nullopt},  // a label whose kind no symbol has
      {"settling time", "t_s"},       // the description, compared in lower case
      {"FLOW", "q"},
      {"nothing", std::nullopt},
      {"length", std::nullopt},  // two symbols of kind length, no label, no description
  };
  for (const auto& c : cases) EXPECT_EQ(resolve(symbols, c.text), c.expected) << c.text;
}

TEST_F(RelationSymbols, LabelFallsBackToTheKindAlone) {
  // "distance" names length/plain; neither symbol has role plain, so the only length one counts.
  EXPECT_EQ(resolve({symbol("d", "length", "path"), symbol("t", "time")}, "distance"), "d");
  EXPECT_EQ(resolve({symbol("d1", "length", "path"), symbol("d2", "length", "gap")}, "distance"),
            std::nullopt);
  // One of the two times has the label's role.
  EXPECT_EQ(resolve({symbol("a", "time", "rise"), symbol("b", "time", "delay")}, "rise time"), "a");
  EXPECT_EQ(resolve({symbol("a", "time", "peak"), symbol("b", "time", "delay")}, "rise time"), std::nullopt);
}

TEST_F(RelationSymbols, Texts) {
  EXPECT_EQ(symbol_label(symbol("q", "mass_flow"), pack_), "q (mass flow, kg/s)");
  EXPECT_EQ(symbol_label(symbol("t_r", "time", "rise"), pack_), "t_r (time/rise, s)");
  EXPECT_EQ(symbol_label(symbol("z", "unknown_kind"), pack_), "z (unknown kind, )");
  EXPECT_EQ(symbol_phrase(symbol("t_r", "time", "rise", "the rise time")), "the rise time");
  EXPECT_EQ(symbol_phrase(symbol("dead_time", "time")), "dead time");
  EXPECT_EQ(missing_symbol_text(symbol("q", "mass_flow"), pack_), "q (mass_flow, kg/s)");
  EXPECT_EQ(missing_symbol_text(symbol("q", "mass_flow", "plain", "flow"), pack_), "q (flow, kg/s)");
  EXPECT_EQ(example_text(symbol("q", "mass_flow"), pack_), "q='... kg/s'");
  EXPECT_EQ(example_text(symbol("r", "ratio"), pack_), "r='... '");
  EXPECT_EQ(kind_unit(pack_, "number"), "");
}

}  // namespace
}  // namespace ob::core
