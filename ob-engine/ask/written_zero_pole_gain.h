#pragma once
// A transfer function written as the system's zeros, poles and gain ("a system with zeros at -1 and
// -3, poles at 0, -2 and -5 and gain 4", "poles at -1 ± 2j and -4; zero at -3; gain 6"): the ratio
// k (s - z1)(s - z2).../((s - p1)(s - p2)...) it defines, k the leading factor as the
// zero-pole-gain form writes it. Only where the words make these the model's own roots and k: a
// gain that could be the value at s = 0 ("DC gain", a process's gain, poles and a gain without
// zeros or a root at the origin), roots a qualifier makes another
// system's ("closed-loop poles", a compensator's zero) and a question that names other poles or
// zeros besides (asking the poles of given poles) are left as written.

#include <vector>

#include "words/tokenizer.h"

namespace ob::ask {

// The tokens with each such form written as its ratio in s ("4(s + 1)(s + 3)/(s(s + 2)(s + 5))"),
// a conjugate pair as its quadratic ("(s^2 + 2s + 5)"); "G(s) has zeros ..." as "G(s) = ...".
std::vector<words::Token> zero_pole_gain_written_out(const std::vector<words::Token>& tokens);

}  // namespace ob::ask
