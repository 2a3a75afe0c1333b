#pragma once
// A polynomial or a ratio of polynomials written in s or z ("s^3 + 2s^2 + 3s + 10", "(3s + 6)/(s^2
// + 5s + 6)", "1/(s(s+1)(s+2))", "0.5/(z - 0.5)") read as exact coefficient lists, highest power
// first, with its products and powers expanded.

#include <optional>
#include <span>
#include <vector>

#include "runtime/value.h"
#include "words/tokenizer.h"

namespace ob::ask {

struct PolynomialRatio {
  std::vector<rt::Rational> num;  // highest power first
  std::vector<rt::Rational> den;  // highest power first; [1] for a polynomial
  char variable;                  // 's' or 'z'
  bool written_as_ratio;          // a "/" is written: a transfer function, not a lone polynomial
};

// The variable s or z, alone or with its power in superscript digits ("s", "z", "s²").
bool is_polynomial_variable(const words::Token& token);

// The number at `i` starts a transfer function or polynomial ("plant 4/(s^2 + 2s + 4)", "plant 2s + 1").
bool starts_expression(std::span<const words::Token> tokens, std::size_t i);

// A dash written between blanks before a word at `t` ("s^3 + 2s + 5 — stable?", the typographic
// dash that sets a phrase apart): no minus of the expression before it. A single letter or the
// variable after it ("- K", "- s") may be a term.
bool is_dash_before_words(std::span<const words::Token> tokens, std::size_t t);

// The tokens read whole as a polynomial or a ratio of two in one variable, with numbers as
// coefficients; nothing for anything else: another letter ("K/(tau s + 1)"), both variables, a
// power that is no small whole number ("z^-1"), a "/" inside a sum ("1 + 1/s"), a denominator
// written as a product without brackets ("1/s(s+1)", whose reading differs by convention), a zero
// polynomial, a number no double holds.
std::optional<PolynomialRatio> read_polynomial_ratio(std::span<const words::Token> tokens);

}  // namespace ob::ask
