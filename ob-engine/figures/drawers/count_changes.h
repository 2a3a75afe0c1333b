#pragma once
// Where a count (an output the answer writes as a whole number) changes along a sweep. A band in
// which the count differs can be narrower than the spacing of the first samples: the user's own
// value may then be the only sample inside it. Between two neighbouring samples whose counts
// differ, the stretch is halved until it is at most a pixel wide, so the samples show each
// change where it lies and every band has its edges.

#include "figures/drawers/sweep_refinement.h"

namespace ob::figures {

// Takes the samples through `curves.sample` (which says when no more may be taken); the points
// of every series then hold them.
void fig_find_count_changes(const SweepCurves& curves);

}  // namespace ob::figures
