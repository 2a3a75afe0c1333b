#pragma once
// A complex number written as engineers write a point or a pole: "-1 + 2j", "0.8 - 0.3i",
// "-1 + j0", "-2 +/- 3j", "-2 ± j3", "-1 +- 2j", "2j", "j4", "±2j", "1 + j". The "+" between its
// parts is part of the number, no operation asked for.

#include <cstddef>
#include <optional>
#include <span>

#include "words/tokenizer.h"

namespace ob::ask {

struct WrittenComplex {
  double re;        // 0 when only the imaginary part is written ("j4")
  double im;        // with the sign written before it; the upper one of a conjugate pair
  bool pair;        // written with "+/-", "±" or "+-": the pair re ± j im
  std::size_t end;  // one past its last token
};

// The complex number whose first token is the one at `start`, or nothing: a real number alone,
// a "j" that is not written as the imaginary unit (a bare "j", "J = 0.01"), a number written
// against an operator or a unit before or after it ("2j^2", "e^-2j") or a part no double holds
// is none.
std::optional<WrittenComplex> read_written_complex(std::span<const words::Token> tokens, std::size_t start);

}  // namespace ob::ask
