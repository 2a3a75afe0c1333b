#pragma once
// The time domain that a text names in words: "discrete", "digital" and "sampled" (also as the
// pieces of "discrete-time" and "sampled-data") say discrete time, "continuous" continuous time.
// A text that names both, as a conversion between them does, or neither says nothing.

#include <string_view>

#include "search/reading_index.h"

namespace ob::search {

Domain named_domain(std::string_view text);

// The domain that two readings of one text say together: the one that either says alone.
Domain joined_domain(Domain a, Domain b);

}  // namespace ob::search
