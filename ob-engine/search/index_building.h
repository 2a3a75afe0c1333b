#pragma once
// Building a reading index from a pack: which texts describe each capability, their groups and
// weights, each word's weight across the model, and the lookups of the question reader.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/pack.h"
#include "search/reading_index.h"

namespace ob::search {

ReadingIndex build_reading_index(const core::Pack& pack);

// A name as typed whole, the form in which a keyword and a query are compared: lower case, each
// "-" read as a blank, runs of blanks as one ("Second order step response" is the keyword
// "second-order step response").
std::string typed_whole(std::string_view text);

// The keywords that have a word of their own. One written only with the capability's input
// symbols ("4/(zeta wn)") names the capability when typed whole, but its words are values that
// every capability taking those inputs is given: no word of it asks for this capability.
std::vector<std::string> worded_keywords(const core::ProcedureSpec& procedure);

// The inputs' (type, kind) pairs in byte order, type "number" when none is given; only the
// required inputs when `required_only`. Without the all-inputs marker.
InputSignature input_signature(std::span<const core::InputSpec> inputs, bool required_only);

}  // namespace ob::search
