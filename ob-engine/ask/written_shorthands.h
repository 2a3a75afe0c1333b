#pragma once
// Shorthands written for what a question could write out: the ratio of a system's output transform
// to its input's ("Y(s)/U(s)") asked is its transfer function, the "Unknown:" of a question laid
// out as "Known: ... Unknown: ..." (or "Required:", "Wanted:") asks as "find" does, the "/"
// between "num: 2 5" and "den: 1 3 2" parts two lists as a comma does, "tf([2 4], [1 3 2])" writes
// a numerator and a denominator, the brackets of "8 / [(s+1)(s+4)]" are parentheses, "diag(10, 1)"
// is the diagonal matrix it writes, "plus" between a value and the next ("zeta = 0.5 plus
// wn = 4") joins them as "and", and "disc" (not the unit disc) is a discretization.

#include <vector>

#include "words/tokenizer.h"

namespace ob::ask {

// The tokens with each shorthand written out: "Y(s)/U(s)" that no "=" sets equal to a value as the
// words "transfer function", so that it ranks the capabilities and names their result as those
// words do ("G(s) = Y(s)/U(s) = ..." still names the function written after it); "Unknown:",
// "Required:" and "Wanted:" as "find"; the "/" between a run of numbers after "num:" and "den:" as
// ","; "tf([..], [..])" as the ratio its lists write ("(2s + 4)/(s^2 + 3s + 2)"); "diag(a, b,
// ...)" as the matrix with that diagonal ("[[a, 0], [0, b]]"); a bracket around factors in s or z,
// or around a denominator in them, as parentheses; "plus" after a value and before a word as "and";
// "disc" as "discretization" unless "unit" is written before it.
std::vector<words::Token> shorthands_written_out(const std::vector<words::Token>& tokens);

}  // namespace ob::ask
