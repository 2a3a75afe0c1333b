#pragma once
// Trees for the tests, written in the pack's JSON notation.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "expr_tree/expr_tree.h"
#include "json/reader.h"

namespace ob::tree::test {

inline TreeOr<ExprTree> read_tree(std::string_view text) {
  json::ParseError error;
  const std::optional<json::Value> node = json::read(text, &error);
  if (!node) return "not JSON: " + json::describe(error);
  return expr_from_json(*node);
}

// The tree of a text that must read.
inline ExprTree tree(std::string_view text) {
  TreeOr<ExprTree> read = read_tree(text);
  EXPECT_TRUE(read.ok()) << text << ": " << (read.ok() ? "" : read.error());
  return read.ok() ? std::move(read).value() : ExprTree{};
}

}  // namespace ob::tree::test
