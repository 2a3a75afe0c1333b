#pragma once
// The values a query types in place of words, read as the kind of input they are: "G(j2)" a
// transfer function at a complex point, "s = -1+j" a point of the s-plane, "s^4+2s^3+5" a
// polynomial in s, "x[k+1] = A x[k]" a state equation in discrete time. Each kind is said in the
// words the model writes of such inputs, which the query then holds as words it did not type.

#include <string>
#include <string_view>
#include <vector>

#include "search/reading_index.h"

namespace ob::search {

// The words that the query's typed values say, each once, in the order of the kinds read.
std::vector<std::string> typed_value_words(std::string_view query);

// The time domain that a text names in words: "discrete", "digital" and "sampled" (also as the
// pieces of "discrete-time" and "sampled-data") say discrete time, "continuous" continuous time.
// A text that names both, as a conversion between them does, or neither says nothing.
Domain named_domain(std::string_view text);

// The domain that two readings of one text say together: the one that either says alone.
Domain joined_domain(Domain a, Domain b);

// The time domain that the query's notation ("x[k+1]", "H(z)"; "xdot", "dx/dt") and its words
// ("sampled", "digital"; "continuous") say; Unsaid where they say both or neither.
Domain written_domain(std::string_view query);

}  // namespace ob::search
