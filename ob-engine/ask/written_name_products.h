#pragma once
// A product of two transfer functions written by their names against each other ("G(s)H(s)",
// "C(s)P(s)"): the loop's open loop, or the two factors of a series connection in their order.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "words/tokenizer.h"

namespace ob::ask {

struct NameProduct {
  std::string first;   // "G" of "G(s)H(s)"
  std::string second;  // "H"
  std::size_t start;   // its first token
  std::size_t end;     // one past its last
};

// The product whose second factor's name is the token at `second`: a function of the same variable
// written right against it before ("G(s)" of "G(s)H(s)"); nothing when none is written.
std::optional<NameProduct> product_ending_with(std::span<const words::Token> tokens, std::size_t second);

// Every such product the question writes.
std::vector<NameProduct> written_name_products(std::span<const words::Token> tokens);

}  // namespace ob::ask
