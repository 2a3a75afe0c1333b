#pragma once
// Two capabilities that compute each other's inputs (a pole mapped from s to z and back): the
// values a question gives are either's, and only its words can say which way it asks.

#include <string>
#include <vector>

#include "ask/reading.h"
#include "core/pack.h"

namespace ob::ask {

// Doubts both readings of a pair of inverse twins that place every value and read the same
// numbers: the question's words fitted both, so the direction it asks for is not told ("real
// part 0.8, imaginary part 0.3, T = 0.5 s" is an s pole as well as a z pole). A twin the
// question names ("s-plane pole to the z-plane with real part -2 ...") tells the way.
void doubt_untold_inverse_twins(const core::Pack& pack, const std::vector<std::string>& named,
                                std::vector<Reading>& readings);

}  // namespace ob::ask
