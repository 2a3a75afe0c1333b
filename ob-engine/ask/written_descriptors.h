#pragma once
// Descriptors written with numbers that name what a capability is, as its own texts write it, and
// hold no value: how many points a method reads ("Smith 2-point fit", "2-pt" of the two-point
// method), the one dimension of a scalar filter ("1D Kalman update") and where a design puts its
// poles ("all CL poles at z = 0" of the deadbeat gain), the point a page is about ("the -1 point"),
// and a percentage in brackets that an input's meaning qualifies its quantity by ("Ts(2%)" of a 2 %
// settling time). Elsewhere they keep their doubts ("3-point", "2D Kalman", "poles at z = 0.5",
// "Ts (5%)" of a 2 % settling time).

#include "ask/binding_state.h"

namespace ob::ask {

// Takes the tokens of each descriptor its capability's texts write.
void take_written_descriptors(Binding& b);

}  // namespace ob::ask
