#pragma once
// "Q = I": a weight or noise matrix written as the identity, of the size of the square matrix the
// question gives the page.

#include "ask/binding_state.h"

namespace ob::ask {

// Binds each matrix input written "= I" to the identity of the size of the first square matrix
// placed on the page ("A = [0 1; -2 -3], Q = I" gives Q = [[1, 0], [0, 1]]). Where no square
// matrix is placed, or "I" is part of an expression ("Q = I - A"), the input stays unread.
void bind_written_identities(Binding& b);

}  // namespace ob::ask
