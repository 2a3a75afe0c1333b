#pragma once
// The plane a question asks a pole's equivalent in ("the s-plane equivalent", "its equivalent in
// the z-plane").

#include "ask/binding_state.h"

namespace ob::ask {

// Doubts the reading of a capability that maps poles out of the plane the question asks the
// equivalent in: its inputs are in that plane ("s_re" of the s-to-z mapping) and none of its
// results is, so the values are the other plane's and the page maps the wrong way.
void check_asked_plane(Binding& b);

}  // namespace ob::ask
