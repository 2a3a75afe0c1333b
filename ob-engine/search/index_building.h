#pragma once
// Building a reading index from a pack: which texts describe each capability, their groups and
// weights, each word's weight across the model, and the lookups of the question reader.

#include <span>
#include <string>
#include <string_view>

#include "core/pack.h"
#include "search/reading_index.h"

namespace ob::search {

ReadingIndex build_reading_index(const core::Pack& pack);

// A name as typed whole, the form in which a keyword and a query are compared: lower case, each
// "-" read as a blank, runs of blanks as one ("Second order step response" is the keyword
// "second-order step response").
std::string typed_whole(std::string_view text);

// The inputs' (type, kind) pairs in byte order, type "number" when none is given; only the
// required inputs when `required_only`. Without the all-inputs marker.
InputSignature input_signature(std::span<const core::InputSpec> inputs, bool required_only);

}  // namespace ob::search
