#pragma once

namespace ob::search {
struct CapabilityEntry;
}

namespace ob::ask {

struct Binding;

// Doubts a norm, margin, gain, rule, method or tuning that the question names by a word this
// capability does not know ("Hankel norm" of the H2 norm, "disk margin" of the gain and phase
// margins, "lambda tuning" of SIMC), and a kind of controller its page does not design.
void check_named_kind(Binding& b, const search::CapabilityEntry& entry);

}  // namespace ob::ask
