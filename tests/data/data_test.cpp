// The built-in engine pack as assembled from data/: the counts and cross-references that the
// engine, the dispatcher and the desktop rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/unit_text.h"
#include "core/units.h"
#include "embedded/engine_pack_json.h"
#include "json/json_value.h"
#include "json/reader.h"

namespace {

using ob::json::Value;

std::string exponent_text(std::optional<ob::core::DimExponent> exponent) {
  if (!exponent) return "unreadable";
  return std::to_string(exponent->num) + "/" + std::to_string(exponent->den);
}

class EnginePack : public testing::Test {
 protected:
  static const Value& pack() {
    static const Value parsed = [] {
      ob::json::ParseError error;
      std::optional<Value> value = ob::json::read(engine_pack_json(), &error);
      EXPECT_TRUE(value.has_value()) << error.message << " at " << error.line << ":" << error.column;
      return value.value_or(Value::object());
    }();
    return parsed;
  }
  static const Value& member(const Value& object, std::string_view name) {
    static const Value absent;
    const Value* found = object.find(name);
    return found != nullptr ? *found : absent;
  }
  static const ob::json::Array& procedures() { return member(pack(), "procedures").items(); }
  static const std::string& text(const Value& object, std::string_view name) {
    static const std::string empty;
    const Value& found = member(object, name);
    return found.is_string() ? found.as_string() : empty;
  }
};

TEST_F(EnginePack, TopLevelHoldsTheModelHeaderAndNoRelations) {
  std::vector<std::string> keys;
  for (const auto& [name, value] : pack().members()) keys.push_back(name);
  EXPECT_EQ(keys, (std::vector<std::string>{"distribution", "forms", "kinds", "labels", "model", "procedures",
                                            "relations", "skipped", "terms", "version"}));
  EXPECT_EQ(text(pack(), "model"), "control_systems");
  EXPECT_EQ(text(pack(), "distribution"), "control-systems-ombrix");
  EXPECT_EQ(text(pack(), "version"), "1.0.0");
  EXPECT_EQ(member(pack(), "relations"), Value::array());
  EXPECT_EQ(member(pack(), "skipped"), Value::array());
  EXPECT_TRUE(member(pack(), "forms").is_array());
  EXPECT_TRUE(member(pack(), "terms").is_object());
}

TEST_F(EnginePack, HasNinetySevenNativeProceduresSortedByKey) {
  ASSERT_EQ(procedures().size(), 97u);
  std::string previous;
  std::map<std::size_t, int> keys_by_length;
  for (const Value& procedure : procedures()) {
    const std::string& key = text(procedure, "key");
    EXPECT_TRUE(key.starts_with("ctrl_")) << key;
    EXPECT_LT(previous, key) << "keys must be unique and in ascending byte order";
    EXPECT_EQ(member(procedure, "native"), Value::boolean(true)) << key;
    ++keys_by_length[key.size()];
    previous = key;
  }
  // The dispatcher matches a key within the group of keys of its length.
  EXPECT_EQ(keys_by_length.begin()->first, 8u);
  EXPECT_EQ(keys_by_length.rbegin()->first, 30u);
  EXPECT_FALSE(keys_by_length.contains(10));
  EXPECT_EQ(std::ranges::max_element(keys_by_length, {}, &std::pair<const std::size_t, int>::second)->first,
            18u);
  EXPECT_EQ(keys_by_length[18], 12);
}

TEST_F(EnginePack, DeclaresEveryInputByType) {
  std::map<std::string, int> inputs_by_type;
  int optional_inputs = 0;
  std::set<std::string> procedures_with_optional_inputs;
  for (const Value& procedure : procedures()) {
    for (const Value& input : member(procedure, "inputs").items()) {
      const std::string& type = text(input, "type");
      ++inputs_by_type[type];
      EXPECT_EQ(text(input, "kind"), "number") << text(procedure, "key") << " " << text(input, "symbol");
      if (member(input, "required") == Value::boolean(false)) {
        ++optional_inputs;
        procedures_with_optional_inputs.insert(text(procedure, "key"));
      }
      if (type == "choice") {
        EXPECT_FALSE(member(input, "choices").items().empty());
      }
      if (type == "vector") {
        std::optional<std::int64_t> shortest = member(input, "min_length").to_int64();
        std::optional<std::int64_t> longest = member(input, "max_length").to_int64();
        ASSERT_TRUE(shortest && longest) << text(procedure, "key") << " " << text(input, "symbol");
        EXPECT_LE(*shortest, *longest);
      }
    }
  }
  EXPECT_EQ(inputs_by_type,
            (std::map<std::string, int>{
                {"number", 151}, {"vector", 99}, {"matrix", 25}, {"choice", 6}, {"integer", 3}}));
  EXPECT_EQ(optional_inputs, 22);
  EXPECT_EQ(procedures_with_optional_inputs.size(), 19u);
}

TEST_F(EnginePack, NamesEachInputAndOutputOncePerCapability) {
  int outputs = 0;
  for (const Value& procedure : procedures()) {
    for (std::string_view list : {"inputs", "outputs"}) {
      std::set<std::string> symbols;
      for (const Value& record : member(procedure, list).items()) {
        EXPECT_FALSE(text(record, "symbol").empty()) << text(procedure, "key");
        EXPECT_TRUE(symbols.insert(text(record, "symbol")).second)
            << text(procedure, "key") << " repeats " << text(record, "symbol");
      }
    }
    EXPECT_FALSE(member(procedure, "outputs").items().empty()) << text(procedure, "key");
    for (const Value& output : member(procedure, "outputs").items()) {
      EXPECT_EQ(member(output, "expr"), Value()) << "native procedures compute no output from an expression";
    }
    outputs += static_cast<int>(member(procedure, "outputs").items().size());
  }
  EXPECT_EQ(outputs, 282);
}

TEST_F(EnginePack, GroupsTheCapabilitiesIntoSixteenTopics) {
  std::set<std::string> topics;
  for (const Value& procedure : procedures()) {
    const std::string& topic = text(procedure, "topic");
    if (topic.empty()) continue;
    std::string area = topic.substr(0, topic.find(" / "));
    std::ranges::transform(area, area.begin(), [](unsigned char c) { return std::tolower(c); });
    topics.insert(area);
  }
  EXPECT_EQ(topics.size(), 16u);
}

TEST_F(EnginePack, KindUnitsReadAsTheirDimensionsInSI) {
  const ob::json::Object& kinds = member(pack(), "kinds").members();
  EXPECT_EQ(kinds.size(), 51u);
  for (const auto& [name, kind] : kinds) {
    std::optional<ob::core::Unit> unit = ob::core::parse_unit(text(kind, "unit"));
    ASSERT_TRUE(unit.has_value()) << name << ": " << text(kind, "unit");
    EXPECT_EQ(unit->scale, 1.0) << name << " must be written in its SI unit";
    EXPECT_EQ(unit->offset, 0.0) << name;
    const ob::json::Array& exponents = member(kind, "dim").items();
    ASSERT_EQ(exponents.size(), static_cast<std::size_t>(ob::core::kDimensionCount)) << name;
    for (int i = 0; i < ob::core::kDimensionCount; ++i) {
      EXPECT_EQ(exponent_text(ob::core::parse_rational(exponents[i].as_string())),
                exponent_text(unit->dims[i]))
          << name << " exponent " << i;
    }
    const bool difference = member(kind, "difference") == Value::boolean(true);
    EXPECT_EQ(difference, name == "temperature_difference") << name;
  }
  EXPECT_EQ(text(member(member(pack(), "kinds"), "time"), "unit"), "s");
  EXPECT_EQ(text(member(member(pack(), "kinds"), "angular_frequency"), "unit"), "rad/s");
}

// A declared kind is a value category or one of the pack's quantity kinds, wherever it appears.
TEST_F(EnginePack, EveryDeclaredKindExists) {
  const Value& kinds = member(pack(), "kinds");
  auto known = [&](const std::string& kind) {
    static const std::set<std::string> categories = {"number", "integer", "boolean", "text"};
    return categories.contains(kind) || kinds.find(kind) != nullptr;
  };
  for (const Value& procedure : procedures()) {
    for (std::string_view list : {"inputs", "outputs"}) {
      for (const Value& record : member(procedure, list).items()) {
        if (member(record, "kind").is_null()) continue;  // not declared yet: the loader reads it as empty
        EXPECT_TRUE(known(text(record, "kind"))) << text(procedure, "key") << " " << text(record, "symbol");
      }
    }
  }
  for (const auto& [phrase, label] : member(pack(), "labels").members()) {
    ASSERT_EQ(label.items().size(), 2u) << phrase;
    EXPECT_NE(kinds.find(label.items()[0].as_string()), nullptr) << phrase;
  }
  const Value& terms = member(pack(), "terms");
  for (const auto& [kind, tag] : member(terms, "kind_tags").members())
    EXPECT_NE(kinds.find(kind), nullptr) << kind;
  for (const Value& implied : member(terms, "implied").items()) {
    const Value* kind = kinds.find(text(implied, "kind"));
    ASSERT_NE(kind, nullptr) << text(implied, "phrase");
    std::optional<ob::core::Unit> unit = ob::core::parse_unit(text(implied, "unit"));
    ASSERT_TRUE(unit.has_value()) << text(implied, "phrase");
    std::optional<ob::core::Unit> kind_unit = ob::core::parse_unit(text(*kind, "unit"));
    ASSERT_TRUE(kind_unit.has_value()) << text(implied, "kind");
    EXPECT_EQ(unit->dims, kind_unit->dims) << text(implied, "phrase");
  }
}

}  // namespace
