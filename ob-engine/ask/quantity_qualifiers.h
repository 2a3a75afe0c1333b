#pragma once
// A word before a noun that makes it another quantity: "second peak", "infinite frequency",
// "complementary sensitivity", "number of oscillations", "predicted measurement".

#include "ask/binding_state.h"

namespace ob::ask {

// Doubts the reading whose asked span puts such a word before another, where no text of the
// capability writes the two together: its result is the nearest quantity, not
// the one asked ("the time of the second peak" is no peak time, "the gain at infinite frequency"
// no DC gain). The capability's own pairs ("first peak", "low-frequency gain", "predicted
// estimate") name its results.
void check_quantity_qualifiers(Binding& b);

}  // namespace ob::ask
